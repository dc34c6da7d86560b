// Valuna: the cost calculator. Prices every unit of an order-of-battle file, or of a numbered set,
// and writes the points into the files' cost column.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "platform/win/env.h"
#include "valuna/formmain.h"
#include "valuna/script.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Valuna");
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));

    std::vector<std::string> script;
    const std::string scriptPath = envInputScript();
    if (!scriptPath.empty() && !readValunaScript(scriptPath, &script)) {
        std::fprintf(stderr, "Valuna: cannot read the input script %s\n", scriptPath.c_str());
        return 2;
    }

    QtValunaPrompts boxes;
    ValunaScriptPrompts scripted;
    ValunaPrompts* prompts = scriptPath.empty() ? static_cast<ValunaPrompts*>(&boxes) : &scripted;
    TFormMain FormMain(prompts);
    FormMain.show();
    if (scriptPath.empty()) return app.exec();

    // After start-up the script runs; its end, or a line that fails, closes the program.
    int code = 0;
    QTimer::singleShot(0, &FormMain, [&] {
        std::string error;
        if (!runValunaScript(FormMain, scripted, script, &error)) {
            std::fprintf(stderr, "Valuna: script line failed: %s\n", error.c_str());
            code = 1;
        }
        FormMain.close();
        app.quit();
    });
    app.exec();
    return code;
}
