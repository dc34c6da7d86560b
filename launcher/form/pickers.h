/*
 * Declares dialogs that are used in the same order: prepare, run, then read the choice from an
 * accessor or the combo boxes.
 */
#pragma once
// The three small dialogs of the Main page: nation, screen size and battle date.
#include "launcher/nations.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class TFormNationPick : public QDialog {
    Q_OBJECT
  public:
    explicit TFormNationPick(QWidget* parent = nullptr);
    // Rebuilds the list from the tables (FillNationList).
    void fill(NationTables& tables);
    // -1 means no nation: the state after each show until a row is clicked, and after the Cancel
    // button.
    int32_t pickedNation() const { return picked_; }

    void FormShow() { picked_ = -1; }
    void ListView1Click();
    void ListView1DblClick();
    void BitBtnCancelClick();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QListWidget* list_;
    QPushButton* ok_;
    int32_t picked_ = -1;
};

class TFormChooseResolution : public QDialog {
    Q_OBJECT
  public:
    explicit TFormChooseResolution(QWidget* parent = nullptr);
    void SelectResolution(int32_t width);
    int32_t chosenWidth() const { return chosen_; }

  private:
    QRadioButton* radio_[6];
    // Stays 1 until SelectResolution runs or a radio is switched on.
    int32_t chosen_ = 1;
};

class TFormPickDate : public QDialog {
    Q_OBJECT
  public:
    explicit TFormPickDate(QWidget* parent = nullptr);
    // Public because the class has no accessor for the date.
    QComboBox* ComboBoxMonth;
    QComboBox* ComboBoxYear;
};
