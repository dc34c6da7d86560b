#pragma once
// The database checking window: reports over the loaded records (formations using a class, broken
// links, template units, platoons, companies, X3 dates, date gaps, units of a class, foreign units,
// weapon users, weapons of a class) and a scratchpad. Modeless; it changes no record.
#include <QFont>
#include <QWidget>

class GelSpeedButton;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class TSDIAppForm;

class TFormFormSearch : public QWidget {
    Q_OBJECT
  public:
    explicit TFormFormSearch(TSDIAppForm* main);

    void FillCheckLists();
    void ListBox1Click();
    void BitBtn1Click();
    void ListBoxUnitsClick();
    void ListBoxPlatoonsClick();
    void ListBoxCompaniesClick();
    void BitBtn2Click();
    void Button2Click();
    void ListBoxIndUnitFindClick();
    void ListBoxWpns1Click();
    void ListBoxWpnsClassesClick();
    void SpeedButtonloadClick();
    void SpeedButtonSaveClick();
    void SpeedButtonPrintClick();
    void SpeedButtonprinterfontClick();
    // The status text and list refresh of the sub-page now shown.
    void subPageChanged();

    QTabWidget *PageControlMain = nullptr, *PageControl1 = nullptr, *PageControlUnits = nullptr,
               *PageControlwpns = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QPushButton *Button1 = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr, *Button2 = nullptr;
    QListWidget *ListBox1 = nullptr, *ListBoxUnits = nullptr, *ListBoxPlatoons = nullptr,
                *ListBoxCompanies = nullptr, *ListBoxIndUnitFind = nullptr, *ListBoxWpns1 = nullptr,
                *ListBoxWpnsClasses = nullptr;
    QPlainTextEdit *Memo1 = nullptr, *Memo2 = nullptr, *Memo3 = nullptr, *Memo4 = nullptr, *Memo5 = nullptr,
                   *Memo6 = nullptr, *Memo7 = nullptr, *Memo8 = nullptr, *Memo9 = nullptr, *Memo10 = nullptr,
                   *MemoFoundUnits = nullptr, *MemoScratch = nullptr;
    QPushButton *SpeedButtonload = nullptr, *SpeedButtonSave = nullptr, *SpeedButtonPrint = nullptr,
                *SpeedButtonprinterfont = nullptr;
    QFont PrinterFont;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void setFontCaption();
    QString lastScratchFile_;
    TSDIAppForm* main_;
    int selectedClass_ = 0;
};
