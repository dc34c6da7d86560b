// The Weapons, Formations and Info pages of the main form.
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "oobeditor/gui/colours.h"
#include "oobeditor/gui/picker.h"
#include "oobeditor/gui/prompts.h"
#include "oobeditor/gui/sdimain.h"
#include "oobeditor/gui/widgets.h"

namespace {

QLabel* note(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(7);
    l->setFont(f);
    return l;
}

QString num3(const char* prefix, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%.3d", prefix, n);
    return QString::fromLatin1(buf);
}

} // namespace

// ---------------------------------------------------------------- Weapons

QWidget* TSDIAppForm::buildWeaponsPage() {
    auto* page = new QWidget;
    QHBoxLayout* row =
        listPageRow(page, QStringLiteral("Weapons"), &wpnlistbox, QStringLiteral("wpnlistbox"));

    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("WeaponPanel"));
    row->addWidget(panel, 1);
    auto* col = new QVBoxLayout(panel);
    auto* head = new QHBoxLayout;
    WeaponNumberLabel = gelCaption(QStringLiteral("Weapon 001"), panel, "WeaponNumberLabel");
    WeaponNameEdit = makeEdit("WeaponNameEdit", 15, panel);
    WeaponNameEdit->setFixedWidth(140);
    head->addWidget(WeaponNumberLabel);
    head->addWidget(WeaponNameEdit);
    head->addStretch();
    col->addLayout(head);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    int r = 0;
    auto field = [&](QLineEdit*& e, const char* name, const QString& cap) {
        g->addWidget(gelCaption(cap, panel), r, 0);
        e = makeEdit(name, 3, panel);
        e->setFixedWidth(44);
        g->addWidget(e, r, 1);
        return r++;
    };
    const int classRow = field(WeaponClassEdit, "WeaponClassEdit", QStringLiteral("Weapon Class"));
    WpnClassPickbtn = gelPickButton(QStringLiteral("WpnClassPickbtn"), QString(), panel);
    g->addWidget(WpnClassPickbtn, classRow, 2);
    WeaponClassLabel = gelCaption(QString(), panel, "WeaponClassLabel");
    g->addWidget(WeaponClassLabel, classRow, 3);
    field(WeaponAccuracyEdit, "WeaponAccuracyEdit", QStringLiteral("Accuracy"));
    field(WeaponSizeEdit, "WeaponSizeEdit", QStringLiteral("Weapon Size"));
    field(WarheadSizeEdit, "WarheadSizeEdit", QStringLiteral("Warhead Size"));
    field(WeaponHEPenEdit, "WeaponHEPenEdit", QStringLiteral("HE Penetration"));
    field(WeaponHEKillEdit, "WeaponHEKillEdit", QStringLiteral("HE Kill"));
    const int apRow = field(WeaponAPPenEdit, "WeaponAPPenEdit", QStringLiteral("AP Penetration"));
    WeaponAPPenEdit->setToolTip(
        QStringLiteral("222 is a special code for HEAT weapons used other than in slot 1 (eg LAW, ATGMs)"));
    g->addWidget(note(QStringLiteral("222 here is used to signify HEAT ammo when AP used"), panel), apRow, 3);
    const int apKillRow = field(WeaponAPKillEdit, "WeaponAPKillEdit", QStringLiteral("AP Kill"));
    g->addWidget(note(QStringLiteral("Appears only to be used for cluster weapons"), panel), apKillRow, 3);
    field(WeaponSabotPenEdit, "WeaponSabotPenEdit", QStringLiteral("Sabot Penetration"));
    const int sabotRow = field(WeaponsabotrangeEdit, "WeaponsabotrangeEdit", QStringLiteral("Sabot Range"));
    g->addWidget(note(QStringLiteral("Also min range for some weapons - eg ATGM"), panel), sabotRow, 3);
    const int heatRow = field(WeaponHEATPenEdit, "WeaponHEATPenEdit", QStringLiteral("HEAT Penetration"));
    g->addWidget(note(QStringLiteral("HEAT also covers HESH ammo"), panel), heatRow, 3);
    const int rangeRow = field(WeaponRangeEdit, "WeaponRangeEdit", QStringLiteral("Weapon Range"));
    auto* rangeNotes = new QVBoxLayout;
    rangeNotes->setSpacing(0);
    rangeNotes->addWidget(note(
        QStringLiteral("Ranges > 199 are used for off map weapons range abstraction inc. LR-SAM"), panel));
    rangeNotes->addWidget(
        note(QStringLiteral("and stand off air missiles - a 202 is longer ranged than a 201"), panel));
    g->addLayout(rangeNotes, rangeRow, 3);
    g->setColumnStretch(3, 1);
    col->addLayout(g);
    col->addSpacing(12);
    for (const char* text :
         {"NB - Sabot is simply a second AP type, with a different max range and/or AP value so is sometimes "
          "used ",
          "as an improved AP or better (e.g. say DU) APDS type ammo",
          "Warhead size, HE kill and weapon class all interact to create different weapon sounds, blast "
          "graphics,",
          "and terminal effects - e.g. larger Wh size can add to armour penetration, cause craters, and so "
          "on",
          "Only use class 11 aircraft weapons on planes - except for rocket pods used on helicopters"})
        col->addWidget(note(QString::fromLatin1(text), panel));
    col->addStretch();
    connect(WpnClassPickbtn, &QToolButton::clicked, this, &TSDIAppForm::WpnClassPickbtnClick);
    return page;
}

WeaponPageTexts TSDIAppForm::weaponTexts() const {
    WeaponPageTexts t;
    t.name = ss(WeaponNameEdit->text());
    t.weaponClass = ss(WeaponClassEdit->text());
    t.size = ss(WeaponSizeEdit->text());
    t.warheadSize = ss(WarheadSizeEdit->text());
    t.hePen = ss(WeaponHEPenEdit->text());
    t.heKill = ss(WeaponHEKillEdit->text());
    t.apPen = ss(WeaponAPPenEdit->text());
    t.apKill = ss(WeaponAPKillEdit->text());
    t.sabotPen = ss(WeaponSabotPenEdit->text());
    t.sabotRange = ss(WeaponsabotrangeEdit->text());
    t.heatPen = ss(WeaponHEATPenEdit->text());
    t.range = ss(WeaponRangeEdit->text());
    t.accuracy = ss(WeaponAccuracyEdit->text());
    return t;
}

void TSDIAppForm::setWeaponTexts(const WeaponPageTexts& t) {
    WeaponNameEdit->setText(qs(t.name));
    WeaponClassEdit->setText(qs(t.weaponClass));
    WeaponAccuracyEdit->setText(qs(t.accuracy));
    WeaponSizeEdit->setText(qs(t.size));
    WarheadSizeEdit->setText(qs(t.warheadSize));
    WeaponHEPenEdit->setText(qs(t.hePen));
    WeaponHEKillEdit->setText(qs(t.heKill));
    WeaponAPPenEdit->setText(qs(t.apPen));
    WeaponAPKillEdit->setText(qs(t.apKill));
    WeaponSabotPenEdit->setText(qs(t.sabotPen));
    WeaponsabotrangeEdit->setText(qs(t.sabotRange));
    WeaponHEATPenEdit->setText(qs(t.heatPen));
    WeaponRangeEdit->setText(qs(t.range));
}

void TSDIAppForm::ShowWeapon() {
    const OobWeapon& w = st_.f().weapons[st_.CurrentWeapon];
    WeaponNumberLabel->setText(num3("Weapon ", st_.CurrentWeapon));
    setWeaponTexts(ShowWeaponTexts(w));
    WeaponClassLabel->setText(qs(WeaponClassName(w.weaponClass)));
    WeaponNameEdit->setFocus();
}

bool TSDIAppForm::SaveWeapon() {
    std::string error;
    const bool saved = SaveWeaponTexts(weaponTexts(), st_.f().weapons[st_.CurrentWeapon], &error);
    return finishSave(saved, error, &TSDIAppForm::ShowWeapon);
}

void TSDIAppForm::WpnClassPickbtnClick() {
    pick_->PickInto(PickWeaponClass, WeaponClassEdit, WeaponClassLabel, WeaponClassName);
}

// ---------------------------------------------------------------- Formations

QWidget* TSDIAppForm::buildFormationsPage() {
    auto* page = new QWidget;
    QHBoxLayout* row = listPageRow(page, QStringLiteral("Formations"), &FormationListBox,
                                   QStringLiteral("FormationListBox"));

    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("FormationPanel"));
    row->addWidget(panel, 1);
    auto* col = new QVBoxLayout(panel);
    col->setSpacing(3);
    auto* head = new QHBoxLayout;
    FormNamelabel = gelCaption(QStringLiteral("Formation 001"), panel, "FormNamelabel");
    FormNameEdit = makeEdit("FormNameEdit", 15, panel);
    FormNameEdit->setFixedWidth(140);
    head->addWidget(FormNamelabel);
    head->addWidget(FormNameEdit);
    head->addStretch();
    col->addLayout(head);

    auto small = [&](const char* name, int chars) {
        QLineEdit* e = makeEdit(name, chars, panel);
        e->setFixedWidth(34);
        return e;
    };
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    g->addWidget(gelCaption(QStringLiteral("Nation"), panel), 0, 0);
    FormNationEdit = small("FormNationEdit", 3);
    g->addWidget(FormNationEdit, 0, 1);
    FormPickNationBtn =
        gelPickButton(QStringLiteral("FormPickNationBtn"), QStringLiteral("Choose which nation"), panel);
    g->addWidget(FormPickNationBtn, 0, 2);
    FormNationLabel = gelCaption(QString(), panel, "FormNationLabel");
    g->addWidget(FormNationLabel, 0, 3, 1, 4);

    g->addWidget(gelCaption(QStringLiteral("Available from"), panel), 1, 0);
    FormMonthAvailEdit = small("FormMonthAvailEdit", 0);
    g->addWidget(FormMonthAvailEdit, 1, 1);
    g->addWidget(gelCaption(QStringLiteral("of "), panel), 1, 2);
    FormAvailEdit = small("FormAvailEdit", 3);
    FormAvailEdit->setToolTip(QStringLiteral(
        "(if there is a 100 before the number, the formation is made unavailable - to the AI)"));
    g->addWidget(FormAvailEdit, 1, 3);
    g->addWidget(gelCaption(QStringLiteral("Until"), panel), 1, 4);
    FormMonthUnAvailEdit = small("FormMonthUnAvailEdit", 0);
    g->addWidget(FormMonthUnAvailEdit, 1, 5);
    FormUntilEdit = small("FormUntilEdit", 3);
    g->addWidget(FormUntilEdit, 1, 6);

    g->addWidget(gelCaption(QStringLiteral("Purchase screen"), panel), 2, 0);
    FormPageEdit = small("FormPageEdit", 3);
    g->addWidget(FormPageEdit, 2, 1);
    FormCatPickBtn = gelPickButton(
        QStringLiteral("FormCatPickBtn"),
        QStringLiteral("Select the buy page - default lets TQ choose based on slot 1s type"), panel);
    g->addWidget(FormCatPickBtn, 2, 2);
    FormCatLabel = gelCaption(QString(), panel, "FormCatLabel");
    g->addWidget(FormCatLabel, 2, 3, 1, 4);

    g->addWidget(gelCaption(QStringLiteral("Formation Type"), panel), 3, 0);
    FormTypeEdit = small("FormTypeEdit", 3);
    g->addWidget(FormTypeEdit, 3, 1);
    FormTypePickBtn = gelPickButton(QStringLiteral("FormTypePickBtn"), QString(), panel);
    g->addWidget(FormTypePickBtn, 3, 2);
    FormTypeLabel = gelCaption(QString(), panel, "FormTypeLabel");
    g->addWidget(FormTypeLabel, 3, 3, 1, 4);
    g->setColumnStretch(7, 1);
    col->addLayout(g);
    LabelCo = gelCaption(QString(), panel, "LabelCo");
    SetMarkColour(LabelCo, OobColour::Maroon);
    col->addWidget(LabelCo);

    auto* sg = new QGridLayout;
    sg->setHorizontalSpacing(6);
    sg->setVerticalSpacing(2);
    sg->addWidget(gelCaption(QStringLiteral("U/F"), panel), 0, 3);
    sg->addWidget(gelCaption(QStringLiteral("Availability"), panel), 0, 4);
    sg->addWidget(gelCaption(QStringLiteral("Formation Type"), panel), 0, 5);
    for (int j = 0; j < 10; ++j) {
        const std::string n = std::to_string(j + 1);
        char two[8];
        std::snprintf(two, sizeof two, "%.2d", j + 1);
        sg->addWidget(gelCaption(j == 0 ? QStringLiteral("Unit 1")
                                        : QStringLiteral("Unit/Formation ") + QString::number(j + 1),
                                 panel),
                      j + 1, 0);
        FormSlotEdit[j] = small(("FormSlot" + n + "Edit").c_str(), 4);
        sg->addWidget(FormSlotEdit[j], j + 1, 1);
        const QString btnName = j == 5 ? QStringLiteral("FormSlot6Btn") : qs("FormSlot" + n + "PickBtn");
        const QString hint = j == 0 ? QStringLiteral("slot 1 MUST be a unit - NOT a formation")
                                    : QStringLiteral("Right click to pick formation");
        FormSlotPickBtn[j] = gelPickButton(btnName, hint, panel);
        sg->addWidget(FormSlotPickBtn[j], j + 1, 2);
        Formslotlabel[j] =
            gelCaption(QStringLiteral("Its Name etc"), panel, ("Formslot" + n + "Label").c_str());
        Formslotlabel[j]->setMinimumWidth(120);
        FormDateLabel[j] = gelCaption(QString(), panel, (std::string("Form") + two + "DateLabel").c_str());
        FormDateLabel[j]->setMinimumWidth(90);
        FormTypeLabels[j] = gelCaption(QString(), panel, (std::string("Form") + two + "TypeLabel").c_str());
        sg->addWidget(Formslotlabel[j], j + 1, 3);
        sg->addWidget(FormDateLabel[j], j + 1, 4);
        sg->addWidget(FormTypeLabels[j], j + 1, 5);
        connect(FormSlotEdit[j], &QLineEdit::textChanged, this, [this, j] { CheckFormationSlot(j + 1); });
        connect(FormSlotPickBtn[j], &QToolButton::clicked, this, [this, j] { FormSlotPickBtnClick(j + 1); });
        if (j > 0)
            connect(FormSlotPickBtn[j], &GelSpeedButton::mouseDown, this,
                    [this, j](Qt::MouseButton b) { FormSlotPickBtnMouseDown(j + 1, b); });
    }
    FormSlotEdit[0]->setToolTip(QStringLiteral("MUST be a unit"));
    FormSlotEdit[1]->setToolTip(QStringLiteral("Formation = 1000 + subformation number"));
    FormSlotEdit[0]->installEventFilter(this);
    sg->setColumnStretch(6, 1);
    col->addLayout(sg);

    auto* mods = new QGridLayout;
    mods->setHorizontalSpacing(6);
    mods->addWidget(gelCaption(QStringLiteral("Experience Modifier"), panel), 0, 0);
    FormExpModEdit = small("FormExpModEdit", 3);
    mods->addWidget(FormExpModEdit, 0, 1);
    mods->addWidget(gelCaption(QStringLiteral("Morale Modifier"), panel), 0, 2);
    FormMoraleModEdit = small("FormMoraleModEdit", 3);
    mods->addWidget(FormMoraleModEdit, 0, 3);
    mods->addWidget(gelCaption(QStringLiteral("Total units : "), panel), 0, 4);
    TotalCount = gelCaption(QStringLiteral("0"), panel, "TotalCount");
    mods->addWidget(TotalCount, 0, 5);
    mods->setColumnStretch(6, 1);
    col->addLayout(mods);
    col->addWidget(
        note(QStringLiteral("NB - Year Fields index 0=>1900 50=>1950 100=>2000 120=>2020"), panel));
    col->addStretch();

    connect(FormNationEdit, &QLineEdit::textChanged, this, &TSDIAppForm::FormNationEditChange);
    connect(FormTypeEdit, &QLineEdit::textChanged, this, &TSDIAppForm::FormTypeEditChange);
    connect(FormPageEdit, &QLineEdit::textChanged, this, &TSDIAppForm::FormPageEditChange);
    FormTypeEdit->installEventFilter(this);
    connect(FormPickNationBtn, &QToolButton::clicked, this, &TSDIAppForm::FormPickNationBtnClick);
    connect(FormCatPickBtn, &QToolButton::clicked, this, &TSDIAppForm::FormCatPickBtnClick);
    connect(FormTypePickBtn, &QToolButton::clicked, this, &TSDIAppForm::FormTypePickBtnClick);
    return page;
}

FormationPageTexts TSDIAppForm::formationTexts() const {
    FormationPageTexts t;
    t.name = ss(FormNameEdit->text());
    t.country = ss(FormNationEdit->text());
    t.fromYear = ss(FormAvailEdit->text());
    t.fromMonth = ss(FormMonthAvailEdit->text());
    t.toYear = ss(FormUntilEdit->text());
    t.toMonth = ss(FormMonthUnAvailEdit->text());
    t.buyPage = ss(FormPageEdit->text());
    t.formationType = ss(FormTypeEdit->text());
    t.expMod = ss(FormExpModEdit->text());
    t.morMod = ss(FormMoraleModEdit->text());
    for (int j = 0; j < 10; ++j)
        t.slot[j] = ss(FormSlotEdit[j]->text());
    return t;
}

void TSDIAppForm::setFormationTexts(const FormationPageTexts& t) {
    FormNameEdit->setText(qs(t.name));
    FormNationEdit->setText(qs(t.country));
    FormAvailEdit->setText(qs(t.fromYear));
    FormMonthAvailEdit->setText(qs(t.fromMonth));
    FormUntilEdit->setText(qs(t.toYear));
    FormMonthUnAvailEdit->setText(qs(t.toMonth));
    FormPageEdit->setText(qs(t.buyPage));
    FormTypeEdit->setText(qs(t.formationType));
    FormExpModEdit->setText(qs(t.expMod));
    FormMoraleModEdit->setText(qs(t.morMod));
    for (int j = 0; j < 10; ++j)
        FormSlotEdit[j]->setText(qs(t.slot[j]));
}

void TSDIAppForm::ShowFormation() {
    ShowingFormation = true;
    std::string bnHq;
    const bool corrected = ApplyBnHqRule(st_.f(), st_.CurrentFormation, &bnHq);
    if (corrected) st_.Unsaved = true;
    const OobFormation& r = st_.f().formations[st_.CurrentFormation];
    st_.CurrentFormationType = r.formationType;
    FormTypeEdit->setText(QString::number(r.formationType));
    FormTypeLabel->setText(qs(FormationTypeName(r.formationType)));
    if (corrected) prompts_->message(this, GelBox::Error, QStringLiteral("Error"), qs(bnHq));
    ShowFormationKindLabel();
    FormNamelabel->setText(num3("Formation ", st_.CurrentFormation));
    FormationPageTexts t = ShowFormationTexts(r);
    FormNameEdit->setText(qs(t.name));
    FormNationEdit->setText(qs(t.country));
    FormNationLabel->setText(qs(NationName(r.country)));
    FormMonthAvailEdit->setText(qs(t.fromMonth));
    FormAvailEdit->setText(qs(t.fromYear));
    FormMonthUnAvailEdit->setText(qs(t.toMonth));
    FormUntilEdit->setText(qs(t.toYear));
    FormPageEdit->setText(qs(t.buyPage));
    FormCatLabel->setText(qs(BuyPageName(r.buyPage)));
    FormExpModEdit->setText(qs(t.expMod));
    FormMoraleModEdit->setText(qs(t.morMod));
    for (int j = 0; j < 10; ++j) {
        FormSlotEdit[j]->setText(qs(t.slot[j]));
        CheckFormationSlot(j + 1);
    }
    TotalCount->setText(QString::number(FormationTotal(st_.f(), ss(FormSlotEdit[0]->text()), r)));
    ShowingFormation = false;
    FormNameEdit->setFocus();
}

bool TSDIAppForm::SaveFormation() {
    std::string error;
    const bool saved = SaveFormationTexts(formationTexts(), st_.f().formations[st_.CurrentFormation], &error);
    return finishSave(saved, error, &TSDIAppForm::ShowFormation);
}

void TSDIAppForm::ShowFormationKindLabel() {
    const OobFormationKind k = ::ShowFormationKindLabel(st_.CurrentFormationType, st_.CurrentFormation);
    FormationTakesFormations = k.takesFormations;
    FormationTakesSectionsOnly = k.sectionsOnly;
    LabelCo->setText(qs(k.label));
}

void TSDIAppForm::CheckFormationSlot(int slot) {
    QLineEdit* e = FormSlotEdit[slot - 1];
    const OobSlotLabels l = ::CheckFormationSlot(st_.f(), slot, ss(e->text()), st_.CurrentFormationType);
    if (qs(l.text) != e->text()) {
        e->setText(qs(l.text)); // runs this check again with the repaired text
        return;
    }
    Formslotlabel[slot - 1]->setText(qs(l.name));
    SetMarkColour(Formslotlabel[slot - 1], OobColour::Navy);
    FormTypeLabels[slot - 1]->setText(qs(l.type));
    SetMarkColour(FormTypeLabels[slot - 1], l.typeColour);
    FormDateLabel[slot - 1]->setText(qs(l.date));
    SetMarkColour(FormDateLabel[slot - 1], l.dateColour);
}

void TSDIAppForm::FormNationEditChange() {
    const OobNationMark m = FormNationMark(ss(FormNationEdit->text()), st_.nation());
    if (qs(m.text) != FormNationEdit->text()) FormNationEdit->setText(qs(m.text));
    SetMarkColour(FormNationLabel, m.label);
    SetMarkColour(FormNationEdit, m.edit);
}

void TSDIAppForm::FormTypeEditChange() {
    if (!ShowingFormation) FormTypeEditExit();
}

void TSDIAppForm::FormTypeEditExit() {
    if (inTypeExit_) return;
    inTypeExit_ = true;
    const int before = st_.CurrentFormationType;
    const OobTypeExit x = ::FormTypeEditExit(ss(FormTypeEdit->text()));
    st_.CurrentFormationType = x.type;
    if (qs(x.text) != FormTypeEdit->text()) FormTypeEdit->setText(qs(x.text));
    FormTypeLabel->setText(qs(x.label));
    ShowFormationKindLabel();
    if (st_.CurrentFormationType != before)
        for (int s = 1; s <= 10; ++s)
            CheckFormationSlot(s);
    inTypeExit_ = false;
}

void TSDIAppForm::FormPageEditChange() {
    const OobPageMark m = PurchasePageMark(ss(FormPageEdit->text()));
    if (!m.changed) return;
    if (qs(m.text) != FormPageEdit->text()) FormPageEdit->setText(qs(m.text));
    FormCatLabel->setText(qs(m.label));
}

void TSDIAppForm::FormSlot1EditKeyUp() {
    // A text whose characters make no number stays as typed; the commit reports it.
    std::optional<std::string> t = ClampTextToRange(0, 999, ss(FormSlotEdit[0]->text()));
    if (t && qs(*t) != FormSlotEdit[0]->text()) FormSlotEdit[0]->setText(qs(*t));
}

void TSDIAppForm::FormSlotPickBtnClick(int slot) {
    const int n = pick_->PickFromList(PickUnit);
    if (n < 0) return;
    FormSlotEdit[slot - 1]->setText(QString::number(n));
    Formslotlabel[slot - 1]->setText(n > 0 ? qs(st_.f().units[n].name) : QString());
}

void TSDIAppForm::FormSlotPickBtnMouseDown(int slot, Qt::MouseButton button) {
    if (button != Qt::RightButton || slot < 2 || !FormationTakesFormations) return;
    const int n = pick_->PickFromList(PickFormation);
    if (n < 0) return;
    FormSlotEdit[slot - 1]->setText(n > 0 ? QString::number(1000 + n) : QStringLiteral("0"));
    Formslotlabel[slot - 1]->setText(n > 0 ? qs(st_.f().formations[n].name) : QString());
}

void TSDIAppForm::FormPickNationBtnClick() {
    pick_->PickInto(PickNation, FormNationEdit, FormNationLabel, NationName);
}

void TSDIAppForm::FormCatPickBtnClick() {
    pick_->PickInto(PickBuyPage, FormPageEdit, FormCatLabel, BuyPageName);
}

void TSDIAppForm::FormTypePickBtnClick() {
    int t = 0;
    if (st_.CurrentFormation == 1) {
        t = 5;
        prompts_->message(
            this, GelBox::Info, QStringLiteral("Information"),
            QStringLiteral(
                "Formation 1 is the one and only Bn HQ\r\nAnd the only class 5 formation allowed"));
    } else {
        t = pick_->PickFromList(PickFormationType);
    }
    if (t >= 0) {
        FormTypeEdit->setText(QString::number(t));
        FormTypeLabel->setText(qs(FormationTypeName(t)));
        st_.CurrentFormationType = t;
    }
    ShowFormationKindLabel();
}

// ---------------------------------------------------------------- Info

QWidget* TSDIAppForm::buildInfoPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Info"));
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(20, 20, 20, 20);
    auto* head =
        gelCaption(QStringLiteral("Comment: ownership and version notes of this order-of-battle file"), page,
                   "InfoCaption");
    col->addWidget(head);
    GelCommentEdit = makeEdit("GelCommentEdit", 80, page);
    col->addWidget(GelCommentEdit);
    col->addWidget(
        note(QStringLiteral("(This string appears at the foot of the Encyclopaedia page for the ob)"), page));
    col->addStretch();
    return page;
}

void TSDIAppForm::ShowInfo() {
    GelCommentEdit->setText(qs(st_.f().comment));
    GelCommentEdit->setFocus();
}

void TSDIAppForm::SaveInfo() {
    const std::string before = st_.f().comment;
    SaveInfoText(ss(GelCommentEdit->text()), st_.f());
    if (st_.f().comment != before) st_.Unsaved = true;
    ShowInfo();
}
