/*
 * Joins the window and the manager's view interface in one class, so the manager can drive the
 * widgets without knowing Qt.
 */
#pragma once
// The order-of-battle set manager's dialog around OobSetManager.
#include "launcher/oob_sets.h"

#include <QDialog>

class LauncherUiHooks;
class QAction;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFormOOBManager : public QDialog, public OobManagerView {
    Q_OBJECT
  public:
    TFormOOBManager(const std::string& root, LauncherUiHooks* hooks, QWidget* parent = nullptr);
    OobSetManager& manager() { return manager_; }

    void setEditSource(const std::string& text) override;
    void setFiles(const std::vector<std::string>& names) override;
    void setInstallEnabled(bool on) override;
    void processMessages() override;
    void closeDialog() override;
    bool pickFile(const std::string& initialFolder, std::string* path) override;

  protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

  private:
    LauncherUiHooks* hooks_;
    // Held by value and built after hooks_, before the widget pointers below are set.
    OobSetManager manager_;
    // The widgets are children of the dialog, and Qt deletes them with it.
    QLineEdit* editSource_;
    QListWidget* listBoxFiles_;
    QPushButton* install_;
};
