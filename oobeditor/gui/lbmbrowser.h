#pragma once
// The picture browser: nine unit pictures around a number, a scroll bar over the numbers and the list
// of picture files, from which a unit's picture number is chosen.
#include <QDialog>
#include <array>
#include <cstdint>

class GelClickLabel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
struct GelvornState;

class GelvornPrompts;

class TLBMBrowseForm : public QDialog {
    Q_OBJECT
  public:
    TLBMBrowseForm(GelvornState& state, GelvornPrompts* prompts, QWidget* parent = nullptr);
    void FormShow();
    void RefreshPictureStrip();
    // k = -4..4: the picture at that place of the strip was clicked.
    void PictureClick(int k);
    void ScrollBar1Change();
    void FileListBox1Click();
    void OKButtonClick();
    int GetPickedPicture() const { return static_cast<uint16_t>(PickedPicture); }

    int16_t PickedPicture = 5;
    uint16_t StartPicture = 0;

    // LBMImageMinus4 .. LBMImageMinus1, TheLBMImage, LBMImagePlus1 .. LBMImagePlus4
    std::array<GelClickLabel*, 9> Images{};
    QScrollBar* ScrollBar1 = nullptr;
    QLineEdit* LBMIDEdit = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;
    QListWidget* FileListBox1 = nullptr;
    QLabel* Label2 = nullptr;

  private:
    int editNumber() const;
    GelvornState& state_;
    GelvornPrompts* prompts_;
    bool refreshing_ = false;
};
