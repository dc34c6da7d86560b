// Setharn: the game's options launcher.
#include "launcher/form/form_gcp.h"
#include "launcher/form/qt_hooks.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtLauncherHooks hooks;
    std::unique_ptr<ProgramStarter> starter = makeSystemStarter();
    TFormGCP form(gameRootFromProgramPath(QCoreApplication::applicationFilePath().toStdString()), &hooks,
                  starter.get());
    // The hooks are built before the form because its constructor takes them, so the parent for
    // their boxes can only be set here.
    hooks.setParent(&form);
    form.show();
    return app.exec();
}
