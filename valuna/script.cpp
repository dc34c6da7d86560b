/*
 * Plays a list of text commands against the form by calling its click handlers directly, with no
 * user present. For a command that needs a file, runValunaScript leaves the path with choose(),
 * and the handler collects it when it asks the prompts object for a file. Whether the command
 * worked is then judged from outside: by the session, the status bar text or a rise in the error
 * count. The first failing command ends the run.
 */
#include "valuna/script.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <cstdio>

#include "costcalc/model.h"
#include "platform/win/cmdscript.h"
#include "valuna/formmain.h"

namespace {

void logLine(const QString& text) {
    std::fprintf(stderr, "[%s] %s\n", QApplication::applicationDisplayName().toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
}

// Relative paths are resolved against the working directory. The load command later compares this
// same absolute form with the session's path.
QString absolute(const std::string& path) {
    return QFileInfo(QString::fromLocal8Bit(path.c_str())).absoluteFilePath();
}

// A button the user could press now.
QPushButton* usable(TFormMain& form, const char* name) {
    auto* b = form.findChild<QPushButton*>(QString::fromLatin1(name));
    // isHidden() is true only for a widget hidden itself, while isVisible() would also need every
    // parent shown. A button on a tab page that is not in front therefore still counts.
    return b && !b->isHidden() && b->isEnabled() ? b : nullptr;
}

QString statusText(TFormMain& form) {
    auto* s = form.findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
    return s ? s->currentMessage() : QString();
}

// The row of the Scalings grid for a class number or name, -1 when there is none.
int scaleRow(TFormMain& form, const std::string& cls) {
    const costcalc::TextGrid& g = form.session().model.scales;
    bool number = false;
    const int n = QString::fromStdString(cls).toInt(&number);
    // Text that parses as a number is always a row index counted from 0 and never falls back to a
    // name. With 5 rows, "4" gives row 4 and "5" gives -1.
    if (number) return n >= 0 && n < g.rowCount() ? n : -1;
    const QString name = QString::fromLatin1(cls.c_str());
    // Names are in column 1; case is ignored and the first match wins.
    for (int r = 0; r < g.rowCount(); ++r)
        if (QString::fromLatin1(g.cell(1, r).c_str()).compare(name, Qt::CaseInsensitive) == 0) return r;
    return -1;
}

bool setScale(TFormMain& form, const std::string& arg) {
    // The value is the last word; the class name before it may hold blanks.
    const size_t cut = arg.find_last_of(" \t");
    // Without a blank there is no value to set, so the command fails.
    if (cut == std::string::npos) return false;
    std::string cls = arg.substr(0, cut);
    // Several blanks may stand before the value: "Heavy Tank  1.5" is cut at the second blank,
    // leaving "Heavy Tank " to be trimmed here and "1.5" as the value.
    while (!cls.empty() && (cls.back() == ' ' || cls.back() == '\t'))
        cls.pop_back();
    const int row = scaleRow(form, cls);
    auto* view = form.findChild<QTableView*>(QStringLiteral("StringGridScales"));
    if (row < 0 || !view) return false;
    QAbstractItemModel* m = view->model();
    // Writing through the view's model lets that model refuse the value, and its answer becomes
    // the command's result. The row was found in the session's grid, so both must keep the same
    // row order.
    return m->setData(m->index(row, 2), QString::fromLatin1(arg.substr(cut + 1).c_str()), Qt::EditRole);
}

bool showPage(TFormMain& form, const std::string& arg) {
    // An unknown word leaves name null, which makes page null and fails the command before the
    // tabs are touched.
    const char* name = arg == "cost"      ? "TabSheetCost"
                       : arg == "weapons" ? "TabSheetWeapons"
                       : arg == "scales"  ? "TabSheetScales"
                                          : nullptr;
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QWidget* page = name ? form.findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
    if (!pages || !page) return false;
    pages->setCurrentWidget(page);
    return true;
}

bool typeText(TFormMain& form, const std::string& arg) {
    std::string name, text;
    splitCommand(arg, &name, &text);
    auto* e = form.findChild<QLineEdit*>(QString::fromStdString(name));
    // setText() would change a read-only or disabled edit too, so those are refused first.
    if (!e || e->isReadOnly() || !e->isEnabled()) return false;
    // This emits textChanged but not textEdited, so a handler tied to textEdited would not run.
    e->setText(QString::fromLatin1(text.c_str()));
    return true;
}

} // namespace

QString ValunaScriptPrompts::take(const FileDialogSpec& spec) {
    const QString path = pending_;
    // Clearing makes each choice good for one dialog; a second dialog within the same command
    // finds nothing and is cancelled.
    pending_.clear();
    logLine(spec.name + ": " + (path.isEmpty() ? QStringLiteral("cancelled") : path));
    return path;
}

QString ValunaScriptPrompts::openFile(QWidget*, const FileDialogSpec& spec, const QString&) {
    return take(spec);
}

QString ValunaScriptPrompts::saveFile(QWidget*, const FileDialogSpec& spec, const QString&) {
    return take(spec);
}

bool ValunaScriptPrompts::askYesNo(QWidget*, const QString& text) {
    logLine(text + " -> Yes");
    return true;
}

void ValunaScriptPrompts::message(QWidget*, BoxIcon icon, const QString& text) {
    // The count only grows, so callers compare it before and after a command instead of resetting
    // it.
    if (icon == BoxIcon::Error) ++errors_;
    logLine((icon == BoxIcon::Error ? QStringLiteral("error: ") : QString()) + text);
}

bool readValunaScript(const std::string& path, std::vector<std::string>* lines) {
    return readCommandScript(path, lines);
}

bool runValunaScript(TFormMain& form, ValunaScriptPrompts& prompts, const std::vector<std::string>& lines,
                     std::string* error) {
    for (const std::string& line : lines) {
        std::string cmd, arg;
        splitCommand(line, &cmd, &arg);
        // Taken before the handler runs, so error boxes from earlier commands do not fail this
        // one.
        const int errorsBefore = prompts.errors();
        bool ok = true;
        if (cmd == "load") {
            const QString path = absolute(arg);
            ok = !arg.empty() && usable(form, "BitBtnLoadOB");
            if (ok) {
                prompts.choose(path);
                form.BitBtnLoadOBClick();
                // loaded() can still be true from an earlier file, so the path must match as well.
                // When the same file is loaded again, the error count is what reveals a failure.
                ok = form.session().loaded() &&
                     QString::fromLocal8Bit(form.session().OobFilePath.c_str()) == path &&
                     prompts.errors() == errorsBefore;
            }
        } else if (cmd == "page") {
            ok = showPage(form, arg);
        } else if (cmd == "scale") {
            ok = setScale(form, arg);
        } else if (cmd == "set") {
            ok = typeText(form, arg);
        } else if (cmd == "price") {
            ok = arg.empty() && usable(form, "BitBtnReCalc");
            // Error boxes raised here are logged but do not fail the command, unlike with load and
            // save.
            if (ok) form.BitBtnReCalcClick();
        } else if (cmd == "save") {
            ok = arg.empty() && usable(form, "BitBtnWriteOOB");
            if (ok) {
                form.BitBtnWriteOOBClick();
                ok = prompts.errors() == errorsBefore;
            }
        } else if (cmd == "batch") {
            // The run ends at the first missing file with its boxes, which are logged.
            ok = arg.empty() && usable(form, "BitBtnBatchCalc");
            if (ok) form.BitBtnBatchCalcClick();
        } else if (cmd == "loadscales" || cmd == "savescales") {
            const bool load = cmd == "loadscales";
            ok = !arg.empty() && usable(form, load ? "BitBtnLoadScales" : "BitBtnsavescales");
            if (ok) {
                prompts.choose(absolute(arg));
                if (load)
                    form.BitBtnLoadScalesClick();
                else
                    form.BitBtnsavescalesClick();
                // Success is read from the end of the status text, so the handlers' messages must
                // keep these endings. Without a status bar the text is empty and the command
                // fails.
                ok = statusText(form).endsWith(load ? QStringLiteral(" loaded OK")
                                                    : QStringLiteral(" saved OK"));
            }
        } else if (cmd == "shot") {
            // Pending layout and paint events are handled first so that the picture shows the
            // effect of the preceding commands.
            QApplication::processEvents();
            ok = !arg.empty() && form.grab().save(QString::fromLocal8Bit(arg.c_str()), "PNG");
        } else if (cmd == "quit") {
            form.BitBtnExitClick();
            // Lines after quit are not run, and the form is not touched again here.
            return true;
        } else {
            // An unknown command stops the run instead of being skipped.
            ok = false;
        }
        // A dialog the command did not open keeps no answer for a later one.
        prompts.choose(QString());
        // Events queued by this command are handled before the next one starts, and also when it
        // failed.
        QApplication::processEvents();
        if (!ok) {
            // The caller gets the whole line, arguments included, and may pass null if it does not
            // want it.
            if (error) *error = line;
            return false;
        }
    }
    return true;
}
