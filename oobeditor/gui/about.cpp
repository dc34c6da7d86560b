/*
 * Builds two fixed-size windows, an about box and a startup splash, and draws a gradient title
 * panel wherever no picture file is used. The about box stacks its labels and buttons over that
 * panel, and its clicks lead either to accept() or to a lookup of the help file in
 * state_.ProgramFolder. The splash keeps its whole state in Timer1: the timeout, a key release and
 * a mouse press all end with the timer inactive, and timerEnabled() lets the owner see that.
 * Nothing here closes the splash, so its owner has to do so.
 */
#include "oobeditor/gui/about.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "oobeditor/gui/gel_state.h"
#include "oobeditor/gui/widgets.h"
#include "oobeditor/lib/oob_io.h"
#include "platform/image/image.h"
#include "platform/shell/shell.h"

namespace {

QPixmap drawnPanel(int w, int h, const QString& title) {
    QPixmap pm(w, h);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(20, 40, 70));
    g.setColorAt(1, QColor(70, 90, 60));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(230, 220, 160));
    QFont f(QStringLiteral("Arial"));
    // The size is in pixels, not points, so the title keeps its proportion to the panel at any
    // screen resolution: a height of 298 gives 37 pixels and 480 gives 60.
    f.setPixelSize(h / 8);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, title);
    return pm;
}

QLabel* whiteLabel(const QString& text, QWidget* parent, int pt, bool bold) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(pt);
    f.setBold(bold);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}

} // namespace

TmyAboutBox::TmyAboutBox(GelvornState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("myAboutBox"));
    setWindowTitle(QStringLiteral("About Gelvorn For winTQZEV"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(454, 298);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    // The panel is placed by hand and kept out of the layout below. It is created before its
    // siblings, so they are stacked above it and their transparent backgrounds let it show
    // through.
    icon->setGeometry(0, 0, 454, 298);
    icon->setPixmap(drawnPanel(454, 298, QStringLiteral("Gelvorn")));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    Version = whiteLabel(QString(), this, 10, true);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setText(QString::fromLatin1(kApplicationTitle));
    col->addWidget(Version);
    col->addStretch();
    // Adds a caption and a clickable label under it; l is a reference to the member pointer, so
    // the call also sets Label4 or Label5, which the connections further down need.
    auto link = [&](GelClickLabel*& l, const char* name, const QString& caption, const QString& text) {
        col->addWidget(whiteLabel(caption, this, 9, false));
        l = new GelClickLabel(QString::fromLatin1(name), this);
        l->setText(text);
        QFont f(QStringLiteral("Arial"));
        f.setUnderline(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
        l->setCursor(Qt::PointingHandCursor);
        col->addWidget(l);
    };
    link(Label4, "Label4", QStringLiteral("Questions and discussion:"),
         QStringLiteral("the editor's help page"));
    link(Label5, "Label5", QStringLiteral("About the editor and its files:"),
         QString::fromLatin1(kHelpFileName));
    col->addStretch();
    SpeedButton1 = new QPushButton(QStringLiteral("OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFlat(true);
    QFont bf(QStringLiteral("Arial"));
    bf.setPointSize(16);
    bf.setBold(true);
    SpeedButton1->setFont(bf);
    SpeedButton1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    SpeedButton1->setDefault(true);
    col->addWidget(SpeedButton1, 0, Qt::AlignRight);
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Label4, &GelClickLabel::clicked, this, &TmyAboutBox::Label4Click);
    connect(Label5, &GelClickLabel::clicked, this, &TmyAboutBox::Label5Click);
}

// The editor works without a network, so both links open the help page installed beside it.
void TmyAboutBox::Label4Click() {
    const std::string page = oobFindNoCase(state_.ProgramFolder, kHelpFileName);
    // An empty result means that the file was not found, and the click then does nothing.
    if (!page.empty()) shellOpenDocument(page);
}

void TmyAboutBox::Label5Click() {
    Label4Click();
}

TSplash::TSplash(const QString& picturePath, int timeoutMs)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(640, 480);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 640, 480);
    Image1->setAlignment(Qt::AlignCenter);
    ImageRgb rgb;
    QPixmap pm;
    if (!picturePath.isEmpty() && decodeJpegFile(picturePath.toStdString(), &rgb)) {
        // The rows are packed without padding, so the stride is passed explicitly; otherwise
        // QImage expects rows aligned to 4 bytes, such as 16 instead of 15 for a width of 5.
        QImage img(rgb.pixels.data(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888);
        // The QImage only borrows the bytes of rgb, which is gone when the constructor returns, so
        // a deep copy is taken first.
        pm = QPixmap::fromImage(img.copy());
    } else {
        pm = drawnPanel(640, 480, QStringLiteral("Gelvorn for winZEV"));
    }
    Image1->setPixmap(pm);
    // This needs the size set above. On a 1920 x 1080 screen at the origin, (959, 539) minus (319,
    // 239) puts the corner at (640, 300).
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1.stop(); });
    Timer1.start(timeoutMs);
}

void TSplash::keyReleaseEvent(QKeyEvent* e) {
    Timer1.stop();
    QWidget::keyReleaseEvent(e);
}

void TSplash::mousePressEvent(QMouseEvent* e) {
    Timer1.stop();
    QWidget::mousePressEvent(e);
}
