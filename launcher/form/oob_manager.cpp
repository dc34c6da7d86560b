/*
 * Wraps an OobSetManager in a fixed-size dialog. Button clicks, showing and closing are passed to
 * the manager, which answers through the OobManagerView overrides that update the widgets. The
 * manager gets this dialog as its view and the same hooks the dialog uses for its file box.
 * FormShow runs at each show event, and FormClose runs when the dialog ends through done().
 */
#include "launcher/form/oob_manager.h"
#include "launcher/form/qt_hooks.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// manager_ receives this dialog while the widget pointers are still unset, so its constructor must
// not call back into the view.
TFormOOBManager::TFormOOBManager(const std::string& root, LauncherUiHooks* hooks, QWidget* parent)
    : QDialog(parent), hooks_(hooks), manager_(root, this, hooks) {
    setObjectName(QStringLiteral("FormOOBManager"));
    setWindowTitle(QStringLiteral("OOB Manager"));
    setFixedSize(462, 460);

    auto* restoreAction = new QAction(QStringLiteral("Restore Default OOBS"), this);
    restoreAction->setObjectName(QStringLiteral("ActionRestoreDefaultOOBS"));
    restoreAction->setToolTip(QStringLiteral("Restore the OOB set to the factory default"));
    auto* pickAction = new QAction(QStringLiteral("Pick Custom OOB Set"), this);
    pickAction->setObjectName(QStringLiteral("ActionPickFolder"));
    pickAction->setToolTip(QStringLiteral("Select the custom OOB folder"));
    connect(restoreAction, &QAction::triggered, this, [this] { manager_.ActionRestoreDefaultOOBSExecute(); });
    connect(pickAction, &QAction::triggered, this, [this] { manager_.ActionPickFolderExecute(); });

    // With an action, the button takes its text and tooltip from it and triggers it on click. With
    // nullptr, the caption and hint apply and the caller connects the click, as for Install and
    // Cancel.
    auto button = [this](const char* name, QAction* action, const QString& caption, const QString& hint,
                         QRect geo) {
        auto* b = new QPushButton(action ? action->text() : caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(action ? action->toolTip() : hint);
        b->setGeometry(geo);
        if (action) connect(b, &QPushButton::clicked, action, &QAction::trigger);
        return b;
    };
    button("BitBtnRestore", restoreAction, {}, {}, QRect(12, 12, 170, 30));
    button("BitBtn1", pickAction, {}, {}, QRect(12, 50, 170, 30));
    install_ = button("BitBtnInstall", nullptr, QStringLiteral("Install"),
                      QStringLiteral("INSTALL the selected custom OOB set to the game OOB folder"),
                      QRect(192, 50, 100, 30));
    QPushButton* cancel = button("BitBtnCancel", nullptr, QStringLiteral("Cancel"),
                                 QStringLiteral("Exit the OOB Manager"), QRect(350, 12, 100, 30));
    connect(install_, &QPushButton::clicked, this, [this] { manager_.BitBtnInstallClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { manager_.BitBtnCancelClick(); });

    editSource_ = new QLineEdit(QStringLiteral("EditSource"), this);
    editSource_->setObjectName(QStringLiteral("EditSource"));
    editSource_->setReadOnly(true);
    QFont f = editSource_->font();
    f.setBold(true);
    editSource_->setFont(f);
    editSource_->setGeometry(12, 92, 438, 24);

    listBoxFiles_ = new QListWidget(this);
    listBoxFiles_->setObjectName(QStringLiteral("ListBoxFiles"));
    // Five columns of names, filled top to bottom.
    listBoxFiles_->setFlow(QListView::TopToBottom);
    // Wrapping starts a new column once the height is used up; 438 / 84 leaves room for five whole
    // columns.
    listBoxFiles_->setWrapping(true);
    listBoxFiles_->setResizeMode(QListView::Adjust);
    listBoxFiles_->setGridSize(QSize(84, 18));
    listBoxFiles_->setGeometry(12, 124, 438, 324);
}

void TFormOOBManager::setEditSource(const std::string& text) {
    editSource_->setText(QString::fromStdString(text));
    editSource_->setToolTip(editSource_->text());
}

void TFormOOBManager::setFiles(const std::vector<std::string>& names) {
    listBoxFiles_->clear();
    for (const std::string& n : names)
        listBoxFiles_->addItem(QString::fromStdString(n));
}

void TFormOOBManager::setInstallEnabled(bool on) {
    install_->setEnabled(on);
}

// Lets the window repaint while the manager is working. Input events are delivered too, so a slot
// may run before this returns.
void TFormOOBManager::processMessages() {
    QApplication::processEvents();
}

void TFormOOBManager::closeDialog() {
    done(QDialog::Accepted);
}

// On a cancel *path keeps its old value, so read it only after true.
bool TFormOOBManager::pickFile(const std::string& initialFolder, std::string* path) {
    QString picked;
    if (!hooks_->pickFile(this, QStringLiteral("Select OOB Set"), QString::fromStdString(initialFolder),
                          QStringLiteral("OOB Files (*.obf)"), &picked))
        return false;
    *path = picked.toStdString();
    return true;
}

void TFormOOBManager::showEvent(QShowEvent* e) {
    manager_.FormShow();
    QDialog::showEvent(e);
}

// QDialog sends accept(), reject(), Escape and the title bar's close through done(), so this one
// override tells the manager about each of them, as well as about closeDialog().
void TFormOOBManager::done(int r) {
    manager_.FormClose();
    QDialog::done(r);
}
