// The Units page of the main form: its controls, showing and committing a unit, the pick buttons, the
// field marks and the icon and picture previews.
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSaveFile>
#include <QVBoxLayout>
#include <fstream>

#include "oobeditor/gui/colours.h"
#include "oobeditor/gui/images.h"
#include "oobeditor/gui/lbmbrowser.h"
#include "oobeditor/gui/picker.h"
#include "oobeditor/gui/prompts.h"
#include "oobeditor/gui/sdimain.h"
#include "oobeditor/gui/widgets.h"
#include "oobeditor/lib/oob_icons.h"
#include "oobeditor/lib/oob_io.h"
#include "oobeditor/lib/oob_reports.h"
#include "oobeditor/pictures/oob_pictures.h"

namespace {

QLabel* note(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(7);
    l->setFont(f);
    return l;
}

bool isOffMapClass(int c) {
    return c == 10 || c == 31 || c == 155 || c == 156 || c == 210 || c == 211;
}

// The property of an icon image control that holds the shape it shows.
constexpr const char* kShapeProperty = "gelShape";

int clampRead(const QLineEdit* e, int lo, int hi, bool* ok) {
    std::optional<int> v = ClampToRange(lo, hi, e->text().toStdString());
    if (!v) *ok = false;
    return v ? *v : 0;
}

QString num3(const char* prefix, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%.3d", prefix, n);
    return QString::fromLatin1(buf);
}

void putLE(QByteArray& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A ".bmp" file of 32 bits a pixel (blue, green, red, 0; rows bottom-up), replacing one of that name.
bool saveBitmap32(const QImage& image, const QString& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const uint32_t w = static_cast<uint32_t>(rgb.width()), h = static_cast<uint32_t>(rgb.height());
    const uint32_t pixels = 4 * w * h;
    QByteArray out;
    out.reserve(static_cast<int>(54 + pixels));
    out.append("BM", 2);
    putLE(out, 54 + pixels, 4);
    putLE(out, 0, 4);
    putLE(out, 54, 4);
    putLE(out, 40, 4);
    putLE(out, w, 4);
    putLE(out, h, 4);
    putLE(out, 1, 2);
    putLE(out, 32, 2);
    putLE(out, 0, 4); // no compression
    putLE(out, pixels, 4);
    putLE(out, 0, 4);
    putLE(out, 0, 4);
    putLE(out, 0, 4);
    putLE(out, 0, 4);
    for (int y = rgb.height() - 1; y >= 0; --y)
        for (int x = 0; x < rgb.width(); ++x)
            putLE(out, rgb.pixel(x, y) & 0xffffffu, 4);
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size() && f.commit();
}

// A check's colours on the edit and on its caption.
void showMark(QWidget* edit, QWidget* caption, const OobMark& m) {
    SetMarkColour(edit, m.edit);
    SetMarkColour(caption, m.caption);
}

// The same, for a caption whose text the check names (its plain text when the check names none).
void showCaptionMark(QWidget* edit, QLabel* caption, const OobMark& m, const QString& plain) {
    showMark(edit, caption, m);
    caption->setText(m.captionText.empty() ? plain : qs(m.captionText));
}

} // namespace

QWidget* TSDIAppForm::buildUnitsPage() {
    auto* page = new QWidget;
    QHBoxLayout* row =
        listPageRow(page, QStringLiteral("Units"), &UnitListBox, QStringLiteral("UnitListBox"));

    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("UnitPanel"));
    row->addWidget(panel, 1);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(2, 0, 2, 0);
    col->setSpacing(3);

    // Head: number, name, class and nation names.
    auto* head = new QHBoxLayout;
    UnitNumLabel = gelCaption(QStringLiteral("Unit 001"), panel, "UnitNumLabel");
    UnitnameEdit = makeEdit("UnitnameEdit", 15, panel);
    UnitnameEdit->setFixedWidth(130);
    UnitClassLabel = gelCaption(QString(), panel, "UnitClassLabel");
    UnitNationLabel = gelCaption(QString(), panel, "UnitNationLabel");
    head->addWidget(UnitNumLabel);
    head->addWidget(UnitnameEdit);
    head->addWidget(UnitClassLabel, 1);
    head->addWidget(UnitNationLabel);
    col->addLayout(head);

    // General fields: caption and edit pairs. Every edit takes as many characters as the largest value
    // its field can hold, so showing a record and committing it unchanged never cuts a value.
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    auto field = [&](QLineEdit*& e, const char* name, int chars, const QString& cap, int r, int c,
                     const char* capName = nullptr) {
        QLabel* l = gelCaption(cap, panel, capName);
        e = makeEdit(name, chars, panel);
        e->setFixedWidth(chars > 3 ? 48 : 34);
        g->addWidget(l, r, c);
        g->addWidget(e, r, c + 1);
        return l;
    };
    field(UnitClassEdit, "UnitClassEdit", 3, QStringLiteral("Unit Class"), 0, 0);
    UnitPickUCBtn = gelPickButton("UnitPickUCBtn", QStringLiteral("Select unit class (type)"), panel);
    g->addWidget(UnitPickUCBtn, 0, 2);
    field(UnitNationEdit, "UnitNationEdit", 3, QStringLiteral("Nation"), 0, 3);
    UnitGetNationBtn = gelPickButton("UnitGetNationBtn", QStringLiteral("Select nation "), panel);
    g->addWidget(UnitGetNationBtn, 0, 5);
    field(UnitMCEdit, "UnitMCEdit", 3, QStringLiteral("Move Class"), 0, 6);
    UnitPickMCBtn =
        gelPickButton("UnitPickMCBtn",
                      QStringLiteral("You can have a unit move other than its default for its class"), panel);
    g->addWidget(UnitPickMCBtn, 0, 8);
    UnitMCLabel = gelCaption(QString(), panel, "UnitMCLabel");
    g->addWidget(UnitMCLabel, 0, 9, 1, 2);

    field(UnitMonthAvailEdit, "UnitMonthAvailEdit", 3, QStringLiteral("Avaiable From"), 1, 0);
    field(UnitYrAvailEdit, "UnitYrAvailEdit", 3, QStringLiteral("Of"), 1, 3);
    field(UnitMonthUnAvailEdit, "UnitMonthUnAvailEdit", 3, QStringLiteral("Until"), 1, 6);
    field(UnitYrUnavailEdit, "UnitYrUnavailEdit", 3, QStringLiteral("Of"), 1, 9);

    field(UnitCostEdit, "UnitCostEdit", 5, QStringLiteral("Cost"), 2, 0);
    field(UnitCrewEdit, "UnitCrewEdit", 3, QStringLiteral("Crew"), 2, 3);
    field(UnitSizeEdit, "UnitSizeEdit", 3, QStringLiteral("Size"), 2, 6);
    field(UnitSoundByteEdit, "UnitSoundByteEdit", 3, QStringLiteral("Sound"), 2, 9);

    field(UnitCarryEdit, "UnitCarryEdit", 3, QStringLiteral("Carry"), 3, 0);
    field(UnitWeightEdit, "UnitWeightEdit", 3, QStringLiteral("Weight"), 3, 3);
    field(UnitSpeedEdit, "UnitSpeedEdit", 3, QStringLiteral("Speed"), 3, 6);
    field(UnitSwimEdit, "UnitSwimEdit", 3, QStringLiteral("Swim"), 3, 9);

    Label42 = field(UnitEWEdit, "UnitEWEdit", 3, QStringLiteral("EW"), 4, 0, "Label42");
    field(UnitRadioEdit, "UnitRadioEdit", 3, QStringLiteral("Radio"), 4, 3);
    Label58 = field(UnitVisionEdit, "UnitVisionEdit", 3, QStringLiteral("Vision"), 4, 6, "Label58");
    Label61 = field(UnitFCEdit, "UnitFCEdit", 3, QStringLiteral("Fire control"), 4, 9, "Label61");

    field(UnitRFEdit, "UnitRFEdit", 3, QStringLiteral("Range Finder"), 5, 0);
    field(UnitStabiliserEdit, "UnitStabiliserEdit", 3, QStringLiteral("Stabiliser"), 5, 3);
    field(UnitSurviveEdit, "UnitSurviveEdit", 3, QStringLiteral("Survivability"), 5, 6);
    Label63 = field(UnitROFEdit, "UnitROFEdit", 3, QStringLiteral("ROF"), 5, 9, "Label63");

    Label62 = field(UnitSDEdit, "UnitSDEdit", 3, QStringLiteral("Smoke Dischargers"), 6, 0, "Label62");
    field(UnitLBMEdit, "UnitLBMEdit", 9, QStringLiteral("LBM"), 6, 3);
    UnitLBMEdit->setToolTip(QStringLiteral("2 different types for modern or WW2 - Pxx and Pmxx"));
    UnitLBMEdit->setFixedWidth(56);
    LBMPickButton = gelPickButton("LBMPickButton", QString(), panel);
    g->addWidget(LBMPickButton, 6, 5);
    LabelEW = new QLabel(QStringLiteral("VIRSS - 2 shots"), panel);
    LabelEW->setObjectName(QStringLiteral("LabelEW"));
    SetMarkColour(LabelEW, OobColour::Blue);
    LabelEW->hide();
    g->addWidget(LabelEW, 6, 6, 1, 4);
    g->setColumnStretch(11, 1);
    col->addLayout(g);

    // Weapons with their rounds and sounds.
    auto* wg = new QGridLayout;
    wg->setHorizontalSpacing(4);
    wg->setVerticalSpacing(2);
    const QStringList heads = {QStringLiteral("HE"), QStringLiteral("AP"), QStringLiteral("Sabot"),
                               QStringLiteral("HEAT"), QStringLiteral("Sound")};
    for (int k = 0; k < heads.size(); ++k)
        wg->addWidget(gelCaption(heads[k], panel), 0, 4 + k);
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        wg->addWidget(gelCaption(QStringLiteral("Weapon ") + QString::number(k + 1), panel), k + 1, 0);
        UnitWpnEdit[k] = makeEdit(("UnitWpn" + n + "Edit").c_str(), 3, panel);
        UnitWpnPickBtn[k] =
            gelPickButton(("UnitWpn" + n + "PickBtn").c_str(), QStringLiteral("Select weapon"), panel);
        UnitWpnNameLbl[k] = gelCaption(QString(), panel, ("UnitWpn" + n + "NameLbl").c_str());
        UnitWpnNameLbl[k]->setMinimumWidth(100);
        UnitWpnHEAmmoEdit[k] = makeEdit(("UnitWpn" + n + "HEAmmoEdit").c_str(), 3, panel);
        UnitWpnAPAmmoEdit[k] = makeEdit(("UnitWpn" + n + "APAmmoEdit").c_str(), 3, panel);
        UnitWPNSoundEdit[k] = makeEdit(("UnitWPNSound" + n + "Edit").c_str(), 3, panel);
        for (QLineEdit* e : {UnitWpnEdit[k], UnitWpnHEAmmoEdit[k], UnitWpnAPAmmoEdit[k], UnitWPNSoundEdit[k]})
            e->setFixedWidth(34);
        wg->addWidget(UnitWpnEdit[k], k + 1, 1);
        wg->addWidget(UnitWpnPickBtn[k], k + 1, 2);
        wg->addWidget(UnitWpnNameLbl[k], k + 1, 3);
        wg->addWidget(UnitWpnHEAmmoEdit[k], k + 1, 4);
        wg->addWidget(UnitWpnAPAmmoEdit[k], k + 1, 5);
        wg->addWidget(UnitWPNSoundEdit[k], k + 1, 8);
        connect(UnitWpnPickBtn[k], &QToolButton::clicked, this, [this, k] { UnitWpnPickBtnClick(k + 1); });
    }
    UnitSabotAmmoEdit = makeEdit("UnitSabotAmmoEdit", 3, panel);
    UnitHEATAmmoEdit = makeEdit("UnitHEATAmmoEdit", 3, panel);
    UnitSabotAmmoEdit->setFixedWidth(34);
    UnitHEATAmmoEdit->setFixedWidth(34);
    wg->addWidget(UnitSabotAmmoEdit, 1, 6);
    wg->addWidget(UnitHEATAmmoEdit, 1, 7);
    wg->setColumnStretch(9, 1);
    col->addLayout(wg);

    // Armour: steel, HEAT and reactive on the seven faces.
    auto* ag = new QGridLayout;
    ag->setHorizontalSpacing(4);
    ag->setVerticalSpacing(2);
    static const char* const faces[7] = {"HF", "HS", "HR", "TF", "TS", "TR", "Top"};
    static const char* const steel[7] = {"UnitSteelHFEdit", "UnitSteelHSEdit", "UnitSteelHREdit",
                                         "UnitSteelTFEdit", "UnitSteelTSEdit", "UnitSteelTREdit",
                                         "UnitSteelTopEdit"};
    static const char* const heat[7] = {"UnitHEATHFEdit", "UnitHEATHSEdit", "UNITHEATHREdit",
                                        "UnitHEATTFEdit", "UNITHEATTSEdit", "UnitHEATTREdit",
                                        "UnitHEATTopEdit"};
    static const char* const era[7] = {"UnitERAHFEdit", "UnitERAHSEdit", "UnitERAHREdit", "UnitERATFEdit",
                                       "UnitERATSEdit", "UnitERATREdit", "UnitERATopEdit"};
    for (int k = 0; k < 7; ++k)
        ag->addWidget(gelCaption(QString::fromLatin1(faces[k]), panel), 0, k + 1, Qt::AlignHCenter);
    ag->addWidget(gelCaption(QStringLiteral("Steel"), panel), 1, 0);
    ag->addWidget(gelCaption(QStringLiteral("HEAT"), panel), 2, 0);
    ag->addWidget(gelCaption(QStringLiteral("Reactive"), panel), 3, 0);
    for (int k = 0; k < 7; ++k) {
        UnitArmourEdit[0][k] = makeEdit(steel[k], 3, panel);
        UnitArmourEdit[1][k] = makeEdit(heat[k], 3, panel);
        UnitERAEdit[k] = makeEdit(era[k], 3, panel);
        for (int r = 0; r < 3; ++r) {
            QLineEdit* e = r < 2 ? UnitArmourEdit[r][k] : UnitERAEdit[k];
            e->setFixedWidth(34);
            ag->addWidget(e, r + 1, k + 1);
        }
        connect(UnitERAEdit[k], &QLineEdit::textChanged, this, [this, k] { UnitERAEditChange(k); });
    }
    ag->addWidget(note(QStringLiteral("ERA >10 is Advanced (deduct 10 for actual no of charges)"), panel), 4,
                  0, 1, 8);
    ag->setColumnStretch(8, 1);
    col->addLayout(ag);

    // Icons and the picture.
    auto* ig = new QGridLayout;
    ig->setHorizontalSpacing(4);
    ig->setVerticalSpacing(2);
    auto iconField = [&](QLineEdit*& e, GelUpDown*& ud, const char* name, const char* udName,
                         const QString& cap, int r) {
        ig->addWidget(gelCaption(cap, panel), r, 0);
        e = makeEdit(name, 5, panel);
        e->setText(QStringLiteral("0"));
        e->setFixedWidth(48);
        ud = new GelUpDown(QString::fromLatin1(udName), e, 0, 32000, panel);
        ig->addWidget(e, r, 1);
        ig->addWidget(ud, r, 2);
    };
    iconField(UnitIconEdit, UpDown1, "UnitIconEdit", "UpDown1", QStringLiteral("Icon"), 0);
    iconField(UnitWinterIconEdit, UpDown2, "UnitWinterIconEdit", "UpDown2", QStringLiteral("Winter Icon"), 1);
    iconField(UnitDesertIconEdit, UpDown3, "UnitDesertIconEdit", "UpDown3", QStringLiteral("Desert Icon"), 2);
    auto image = [&](QLabel*& l, const char* name, int w, int h) {
        l = new QLabel(panel);
        l->setObjectName(QString::fromLatin1(name));
        l->setFixedSize(w, h);
        l->setAlignment(Qt::AlignCenter);
        l->hide();
        return l;
    };
    auto* shapes = new QFrame(panel);
    shapes->setObjectName(QStringLiteral("IconFrame"));
    shapes->setFrameShape(QFrame::StyledPanel);
    shapes->setFixedSize(250, 126);
    auto* sl = new QHBoxLayout(shapes);
    sl->setContentsMargins(2, 2, 2, 2);
    sl->addWidget(image(HullImage, "HullImage", 90, 90));
    sl->addWidget(image(TurretImage, "TurretImage", 90, 90));
    sl->addWidget(image(BigImage, "BigImage", 120, 120));
    sl->addStretch();
    ig->addWidget(shapes, 0, 3, 4, 1);
    auto* picture = new QFrame(panel);
    picture->setFrameShape(QFrame::StyledPanel);
    picture->setFixedSize(165, 84);
    auto* pl = new QHBoxLayout(picture);
    pl->setContentsMargins(1, 1, 1, 1);
    pl->addWidget(image(LBMImage, "LBMImage", 161, 80));
    ig->addWidget(picture, 0, 4, 3, 1, Qt::AlignTop);
    ig->addWidget(note(QStringLiteral("NB - Year Fields index 0=>1900 50=>1950 100=>2000 120=>2020"), panel),
                  3, 0, 1, 3);
    ig->setColumnStretch(5, 1);
    col->addLayout(ig);
    col->addStretch();

    connect(UnitClassEdit, &QLineEdit::textChanged, this, &TSDIAppForm::UnitClassEditChange);
    connect(UnitNationEdit, &QLineEdit::textChanged, this, &TSDIAppForm::UnitNationEditChange);
    connect(UnitEWEdit, &QLineEdit::textChanged, this, &TSDIAppForm::UnitEWEditChange);
    connect(UnitVisionEdit, &QLineEdit::textChanged, this, &TSDIAppForm::UnitVisionEditChange);
    connect(UnitSurviveEdit, &QLineEdit::textChanged, this, &TSDIAppForm::UnitSurviveEditChange);
    connect(UnitFCEdit, &QLineEdit::textChanged, this, &TSDIAppForm::UnitFCEditChange);
    connect(UnitSDEdit, &QLineEdit::textChanged, this, &TSDIAppForm::UnitSDEditChange);
    connect(UnitROFEdit, &QLineEdit::textChanged, this, &TSDIAppForm::UnitROFEditChange);
    connect(UnitIconEdit, &QLineEdit::textChanged, this, &TSDIAppForm::UnitIconEditChange);
    connect(UnitWinterIconEdit, &QLineEdit::textChanged, this, &TSDIAppForm::UnitWinterIconEditChange);
    connect(UnitDesertIconEdit, &QLineEdit::textChanged, this, &TSDIAppForm::UnitDesertIconEditChange);
    connect(UnitLBMEdit, &QLineEdit::textChanged, this, &TSDIAppForm::UnitLBMEditChange);
    connect(UnitGetNationBtn, &QToolButton::clicked, this, &TSDIAppForm::UnitGetNationBtnClick);
    connect(UnitPickUCBtn, &QToolButton::clicked, this, &TSDIAppForm::UnitPickUCBtnClick);
    connect(UnitPickMCBtn, &QToolButton::clicked, this, &TSDIAppForm::UnitPickMCBtnClick);
    connect(LBMPickButton, &QToolButton::clicked, this, &TSDIAppForm::LBMPickButtonClick);
    for (QLineEdit* e : {UnitIconEdit, UnitWinterIconEdit, UnitDesertIconEdit})
        e->installEventFilter(this);
    return page;
}

// ---------------------------------------------------------------- texts of the page

UnitPageTexts TSDIAppForm::unitTexts() const {
    UnitPageTexts t;
    auto s = [](const QLineEdit* e) { return ss(e->text()); };
    t.name = s(UnitnameEdit);
    t.nation = s(UnitNationEdit);
    t.classId = s(UnitClassEdit);
    t.moveClass = s(UnitMCEdit);
    t.firstYear = s(UnitYrAvailEdit);
    t.lastYear = s(UnitYrUnavailEdit);
    t.cost = s(UnitCostEdit);
    t.crew = s(UnitCrewEdit);
    t.size = s(UnitSizeEdit);
    t.liftCapacity = s(UnitCarryEdit);
    t.loadCost = s(UnitWeightEdit);
    t.picture = s(UnitLBMEdit);
    t.speed = s(UnitSpeedEdit);
    t.swimSpeed = s(UnitSwimEdit);
    t.ew = s(UnitEWEdit);
    t.radio = s(UnitRadioEdit);
    t.vision = s(UnitVisionEdit);
    t.icon = s(UnitIconEdit);
    t.winterIcon = s(UnitWinterIconEdit);
    t.desertIcon = s(UnitDesertIconEdit);
    t.fireControl = s(UnitFCEdit);
    t.rateOfFire = s(UnitROFEdit);
    t.smokeDischargers = s(UnitSDEdit);
    t.rangeFinder = s(UnitRFEdit);
    t.stabiliser = s(UnitStabiliserEdit);
    t.sabotRounds = s(UnitSabotAmmoEdit);
    t.heatRounds = s(UnitHEATAmmoEdit);
    t.survivability = s(UnitSurviveEdit);
    for (int k = 0; k < 4; ++k) {
        t.weapon[k] = s(UnitWpnEdit[k]);
        t.rounds[k][0] = s(UnitWpnHEAmmoEdit[k]);
        t.rounds[k][1] = s(UnitWpnAPAmmoEdit[k]);
        t.weaponSound[k] = s(UnitWPNSoundEdit[k]);
    }
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 7; ++k)
            t.armour[r][k] = s(UnitArmourEdit[r][k]);
    for (int k = 0; k < 7; ++k)
        t.era[k] = s(UnitERAEdit[k]);
    t.firstMonth = s(UnitMonthAvailEdit);
    t.lastMonth = s(UnitMonthUnAvailEdit);
    t.unitSound = s(UnitSoundByteEdit);
    return t;
}

void TSDIAppForm::setUnitTexts(const UnitPageTexts& t) {
    auto set = [](QLineEdit* e, const std::string& v) { e->setText(qs(v)); };
    // In the page's reading order, so the marks see the fields they read already filled.
    set(UnitnameEdit, t.name);
    set(UnitClassEdit, t.classId);
    set(UnitNationEdit, t.nation);
    set(UnitMCEdit, t.moveClass);
    set(UnitMonthAvailEdit, t.firstMonth);
    set(UnitYrAvailEdit, t.firstYear);
    set(UnitMonthUnAvailEdit, t.lastMonth);
    set(UnitYrUnavailEdit, t.lastYear);
    set(UnitSoundByteEdit, t.unitSound);
    set(UnitCostEdit, t.cost);
    set(UnitCrewEdit, t.crew);
    set(UnitSizeEdit, t.size);
    set(UnitCarryEdit, t.liftCapacity);
    set(UnitWeightEdit, t.loadCost);
    set(UnitLBMEdit, t.picture);
    set(UnitSpeedEdit, t.speed);
    set(UnitSwimEdit, t.swimSpeed);
    set(UnitEWEdit, t.ew);
    set(UnitRadioEdit, t.radio);
    set(UnitVisionEdit, t.vision);
    for (int k = 0; k < 4; ++k) {
        set(UnitWpnEdit[k], t.weapon[k]);
        set(UnitWpnHEAmmoEdit[k], t.rounds[k][0]);
        set(UnitWpnAPAmmoEdit[k], t.rounds[k][1]);
        set(UnitWPNSoundEdit[k], t.weaponSound[k]);
    }
    set(UnitSabotAmmoEdit, t.sabotRounds);
    set(UnitHEATAmmoEdit, t.heatRounds);
    set(UnitFCEdit, t.fireControl);
    set(UnitRFEdit, t.rangeFinder);
    set(UnitStabiliserEdit, t.stabiliser);
    set(UnitSurviveEdit, t.survivability);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 7; ++k)
            set(UnitArmourEdit[r][k], t.armour[r][k]);
    for (int k = 0; k < 7; ++k)
        set(UnitERAEdit[k], t.era[k]);
    set(UnitROFEdit, t.rateOfFire);
    set(UnitSDEdit, t.smokeDischargers);
    set(UnitWinterIconEdit, t.winterIcon);
    set(UnitDesertIconEdit, t.desertIcon);
    set(UnitIconEdit, t.icon);
}

// ---------------------------------------------------------------- show and commit

void TSDIAppForm::ShowUnit() {
    const OobUnit& u = st_.f().units[st_.CurrentUnit];
    UnitNumLabel->setText(num3("Unit ", st_.CurrentUnit));
    setUnitTexts(ShowUnitTexts(u));
    UnitNationLabel->setText(qs(NationName(u.nation)));
    UnitClassLabel->setText(qs(UnitClassName(u.classId)));
    UnitMCLabel->setText(qs(MoveClassName(u.moveClass)));
    for (int k = 0; k < 4; ++k) {
        const int w = u.weapon[k];
        UnitWpnNameLbl[k]->setText(w >= 1 && w <= oobl::kMaxWeapon ? qs(st_.f().weapons[w].name) : QString());
    }
    // An empty slot of the loaded nation shows its number in red until the next commit on this page.
    if (UnitnameEdit->text().trimmed().isEmpty() && u.nation == st_.nation())
        SetMarkColour(UnitNumLabel, OobColour::Red);
    UnitIconEditChange();
    UnitnameEdit->setFocus();
}

bool TSDIAppForm::SaveUnit() {
    std::string error;
    const bool saved = SaveUnitTexts(unitTexts(), st_.f().units[st_.CurrentUnit], &error);
    return finishSave(saved, error, &TSDIAppForm::ShowUnit);
}

// ---------------------------------------------------------------- pick buttons

void TSDIAppForm::UnitGetNationBtnClick() {
    pick_->PickInto(PickNation, UnitNationEdit, UnitNationLabel, NationName);
}

void TSDIAppForm::UnitPickUCBtnClick() {
    if (!pick_->PickInto(PickUnitClass, UnitClassEdit, UnitClassLabel, UnitClassName)) return;
    UnitIconEditChange();
}

void TSDIAppForm::UnitPickMCBtnClick() {
    pick_->PickInto(PickMoveClass, UnitMCEdit, UnitMCLabel, MoveClassName);
}

void TSDIAppForm::UnitWpnPickBtnClick(int slot) {
    const int k = slot - 1;
    const int w = pick_->PickFromList(PickUnitWeapon);
    if (w < 0) {
        // Slots 2 and 3 have always dropped their name on a cancelled pick; the next show brings it back.
        if (slot == 2 || slot == 3) UnitWpnNameLbl[k]->clear();
        return;
    }
    UnitWpnEdit[k]->setText(QString::number(w));
    UnitWpnNameLbl[k]->setText(w > 0 ? qs(st_.f().weapons[w].name) : QString());
}

// ---------------------------------------------------------------- marks

void TSDIAppForm::UnitClassEditChange() {
    if (!UnitEWEdit->text().isEmpty()) UnitEWEditChange();
}

void TSDIAppForm::UnitNationEditChange() {
    const OobNationMark m = UnitNationMark(ss(UnitNationEdit->text()), ss(UnitnameEdit->text()),
                                           ss(UnitClassEdit->text()), st_.nation());
    if (qs(m.text) != UnitNationEdit->text()) UnitNationEdit->setText(qs(m.text));
    SetMarkColour(UnitNationLabel, m.label);
    SetMarkColour(UnitNationEdit, m.edit);
}

void TSDIAppForm::UnitEWEditChange() {
    const OobEwMark m = EwMark(ss(UnitClassEdit->text()), ss(UnitEWEdit->text()));
    SetMarkColour(UnitEWEdit, m.edit);
    SetMarkColour(Label42, m.caption);
    SetMarkColour(LabelEW, m.extra);
    LabelEW->setText(qs(m.extraText));
    LabelEW->setVisible(m.extraVisible);
}

void TSDIAppForm::UnitVisionEditChange() {
    showCaptionMark(UnitVisionEdit, Label58, VisionMark(ss(UnitVisionEdit->text())),
                    QStringLiteral("Vision"));
}

void TSDIAppForm::UnitSurviveEditChange() {
    SetMarkColour(UnitSurviveEdit, SurvivabilityMark(ss(UnitSurviveEdit->text())).edit);
}

void TSDIAppForm::UnitFCEditChange() {
    showCaptionMark(UnitFCEdit, Label61, FireControlMark(ss(UnitFCEdit->text())),
                    QStringLiteral("Fire control"));
}

void TSDIAppForm::UnitSDEditChange() {
    showMark(UnitSDEdit, Label62, SmokeDischargerMark(ss(UnitClassEdit->text()), ss(UnitSDEdit->text())));
}

void TSDIAppForm::UnitROFEditChange() {
    std::array<std::string, 4> w;
    for (int k = 0; k < 4; ++k)
        w[k] = ss(UnitWpnEdit[k]->text());
    showMark(UnitROFEdit, Label63, RateOfFireMark(w, ss(UnitROFEdit->text())));
}

void TSDIAppForm::UnitERAEditChange(int face) {
    SetMarkColour(UnitERAEdit[face], EraMark(ss(UnitERAEdit[face]->text())).edit);
}

// ---------------------------------------------------------------- icons and pictures

void TSDIAppForm::showIconSet(int iconNumber, bool controlsFollow) {
    bool ok = true;
    const int classId = clampRead(UnitClassEdit, 0, 255, &ok);
    const int crew = clampRead(UnitCrewEdit, 0, 255, &ok);
    const int nation = clampRead(UnitNationEdit, 0, 99, &ok);
    auto setControls = [&](bool on) {
        if (!controlsFollow) return;
        for (QWidget* w : {static_cast<QWidget*>(UnitWinterIconEdit), static_cast<QWidget*>(UpDown2),
                           static_cast<QWidget*>(UnitDesertIconEdit), static_cast<QWidget*>(UpDown3)})
            w->setEnabled(on);
    };
    auto hideAll = [&] {
        HullImage->hide();
        TurretImage->hide();
        BigImage->hide();
    };
    if (ok && iconNumber >= 0 && isOffMapClass(classId)) {
        hideAll();
        setControls(false);
        return;
    }
    // A shape file that cannot be read, or lacks the image asked for, is an error, not "no shape": it
    // ends the showing with every image hidden and the seasonal fields as they were.
    bool error = !ok || iconNumber < 0;
    const uint8_t transparent = static_cast<uint8_t>(st_.TransparentColour);
    auto load = [&](QLabel* target, auto&& loader) {
        OobBitmap8 b;
        std::string message;
        const bool loaded = loader(&b, &message);
        if (!loaded && !message.empty()) {
            error = true;
            return false;
        }
        if (loaded) {
            target->setPixmap(QPixmap::fromImage(ImageFromBitmap8(b, st_.TransparentColour)));
            // The shape's own pixels, the transparent colour included, for F5.
            target->setProperty(kShapeProperty, ImageFromBitmap8(b));
        }
        target->setVisible(loaded);
        return loaded;
    };
    auto iconShape = [&](bool turret) {
        return [&, turret](OobBitmap8* b, std::string* m) {
            return LoadIconShape(st_.GraphicsFolder, static_cast<unsigned>(iconNumber), turret, transparent,
                                 b, m);
        };
    };
    if (!error && IsAircraftClass(classId)) {
        TurretImage->hide();
        HullImage->hide();
        load(BigImage, iconShape(false));
        if (!error) setControls(true);
    } else if (!error) {
        BigImage->hide();
        const bool infantry = load(HullImage, [&](OobBitmap8* b, std::string* m) {
            return LoadInfantryIcon(st_.GraphicsFolder, classId, crew, nation, transparent, b, m);
        });
        if (infantry) {
            TurretImage->hide();
            setControls(false);
        } else if (!error) {
            load(TurretImage, iconShape(true));
            if (!error) load(HullImage, iconShape(false));
            if (!error) setControls(true);
        }
    }
    if (error) hideAll();
    // Disabled seasonal icons follow the summer number.
    if (controlsFollow && !UnitWinterIconEdit->isEnabled()) {
        UpDown2->setPosition(UpDown1->position());
        UpDown3->setPosition(UpDown1->position());
    }
}

void TSDIAppForm::UnitIconEditChange() {
    bool ok = true;
    const int icon = clampRead(UnitIconEdit, 0, 4697, &ok);
    showIconSet(ok ? icon : -1, true);
}

void TSDIAppForm::UnitWinterIconEditChange() {
    bool ok = true;
    const int icon = clampRead(UnitWinterIconEdit, 0, 4697, &ok);
    showIconSet(ok ? icon : -1, false);
}

void TSDIAppForm::UnitDesertIconEditChange() {
    bool ok = true;
    const int icon = clampRead(UnitDesertIconEdit, 0, 4697, &ok);
    showIconSet(ok ? icon : -1, false);
}

void TSDIAppForm::UnitLBMEditChange() {
    std::optional<int> n = ClampToRange(0, 99999, UnitLBMEdit->text().toStdString());
    if (!n) {
        LBMImage->hide();
        conversionError(oobConversionErrorText(UnitLBMEdit->text().toStdString()));
        return;
    }
    OobBitmap8 b;
    std::string message;
    const bool shown = ShowPictureThumb(st_.PicturesFolder, PictureFileName(*n), &b, &message);
    if (shown)
        LBMImage->setPixmap(
            QPixmap::fromImage(ImageFromBitmap8(b)).scaled(LBMImage->size(), Qt::KeepAspectRatio));
    LBMImage->setVisible(shown);
}

void TSDIAppForm::LBMPickButtonClick() {
    std::optional<int> n = oobParseInt(UnitLBMEdit->text().toStdString());
    if (!n) {
        conversionError(oobConversionErrorText(UnitLBMEdit->text().toStdString()));
        return;
    }
    browser_->StartPicture = static_cast<uint16_t>(*n);
    browser_->FormShow();
    if (prompts_->execDialog(browser_) == QDialog::Accepted)
        UnitLBMEdit->setText(QString::number(browser_->GetPickedPicture()));
}

int TSDIAppForm::SaveVisibleImages() {
    // Each image control is as large as its shape, so a bitmap holds the shape's pixels at its own
    // size; the images of the Units page are saved whichever page is shown.
    int written = 0;
    const std::pair<QLabel*, const char*> images[] = {
        {HullImage, "hullimage.bmp"}, {TurretImage, "TurretImage.bmp"}, {BigImage, "BigImage.bmp"}};
    for (const auto& [image, name] : images) {
        if (image->isHidden()) continue;
        const QImage shape = image->property(kShapeProperty).value<QImage>();
        if (shape.isNull()) continue;
        const QString path = QDir(QString::fromStdString(st_.ObatFolder)).filePath(QString::fromLatin1(name));
        if (saveBitmap32(shape, path)) ++written;
    }
    return written;
}
