// GelvornZEV: the order-of-battle editor. Loads one nation's order-of-battle file, edits its weapons,
// units and formations, and writes it back.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "oobeditor/gui/about.h"
#include "oobeditor/gui/gel_state.h"
#include "oobeditor/gui/prompts.h"
#include "oobeditor/gui/script.h"
#include "oobeditor/gui/sdimain.h"
#include "oobeditor/lib/oob_io.h"
#include "platform/win/env.h"

// Shows the splash, builds the main form and then runs either interactively or from an input
// script. Returns 2 when the script cannot be read, 1 when one of its lines fails, and otherwise 0
// or the event loop's own result.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string programPath = QCoreApplication::applicationFilePath().toStdString();
    const std::string currentFolder = QDir::currentPath().toStdString();

    std::vector<std::string> script;
    const std::string scriptPath = envInputScript();
    if (!scriptPath.empty() && !readGelvornScript(scriptPath, &script)) {
        std::fprintf(stderr, "GelvornZEV: cannot read the input script %s\n", scriptPath.c_str());
        return 2;
    }

    // The splash stays until its timer ends or the user dismisses it.
    const std::string folder = ProgramFolderOf(programPath);
    // Without a trailing slash ProgramFolderOf returned the whole program path, not a folder, so
    // there is nowhere to look for the splash picture.
    const std::string splashFile =
        folder.empty() || folder.back() != '/' ? std::string() : oobFindNoCase(folder, kSplashFileName);
    auto splash = std::make_unique<TSplash>(QString::fromStdString(splashFile),
                                            envFast() || !scriptPath.empty() ? 0 : 3000);
    splash->show();
    splash->repaint();
    // The main event loop is not running yet, so events are handled here; waiting for them avoids
    // a busy loop.
    while (splash->timerEnabled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    QApplication::setApplicationName(QStringLiteral("GelvornZEV"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));

    QtGelvornPrompts boxes;
    ScriptPrompts scripted;
    // Both prompt objects are declared before the form and so outlive it. A script without lines
    // leaves the normal boxes in use.
    GelvornPrompts* prompts = script.empty() ? static_cast<GelvornPrompts*>(&boxes) : &scripted;
    TSDIAppForm form(prompts, programPath, currentFolder);
    splash->hide();
    splash.reset();
    form.show();
    if (script.empty()) return app.exec();

    int code = 0;
    // The zero timer fires once app.exec is running, so the script acts on a live form. Capturing
    // locals by reference works because main stays in exec until then.
    QTimer::singleShot(0, &form, [&] {
        std::string error;
        if (!runGelvornScript(form, script, &error)) {
            std::fprintf(stderr, "GelvornZEV: script line failed: %s\n", error.c_str());
            code = 1;
        }
        form.close();
        app.quit();
    });
    app.exec();
    return code;
}
