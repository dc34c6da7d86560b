#pragma once
// The copy/paste dialog: the 999 slots of one paste buffer, single copies and pastes through the main
// form's transfer records, and "All" over the whole loaded file.
#include <QDialog>

#include "oobeditor/lib/oob_buffers.h"

class GelvornPrompts;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
struct GelvornState;

class TPasterDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kResultAll = 12;

    TPasterDlg(GelvornState& state, GelvornPrompts* prompts, QWidget* parent = nullptr);

    void OpenUnitBuffer(BufferMode mode, XferUnit* x);
    void OpenWeaponBuffer(BufferMode mode, XferWeapon* x);
    void OpenFormationBuffer(BufferMode mode, XferFormation* x);
    void RefreshSlotList();
    void OKBtnClick();
    void CopyAllBtnClick();
    // Whether the last OK in paste mode found a used slot.
    bool slotLoaded() const { return slotLoaded_; }
    BufferKind kind() const { return kind_; }
    BufferMode mode() const { return mode_; }

    QLabel* LabelStatus = nullptr;
    QCheckBox* CheckBoxPasteArmour = nullptr;
    QCheckBox* CheckBoxPasteAsnation = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton *OKbtn = nullptr, *CancelBtn = nullptr, *CopyAllBtn = nullptr, *ImpBtn = nullptr,
                *ExpBtn = nullptr;

  private:
    GelvornState& state_;
    GelvornPrompts* prompts_;
    BufferKind kind_ = BufferKind::Unit;
    BufferMode mode_ = BufferMode::Paste;
    XferUnit* unit_ = nullptr;
    XferWeapon* weapon_ = nullptr;
    XferFormation* formation_ = nullptr;
    bool slotLoaded_ = false;
};
