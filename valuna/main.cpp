// Valuna: the cost calculator. Prices every unit of an order-of-battle file, or of a numbered set,
// and writes the points into the files' cost column.
#include <QApplication>

#include "valuna/formmain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Valuna");
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    QtValunaPrompts prompts;
    TFormMain FormMain(&prompts);
    FormMain.show();
    return app.exec();
}
