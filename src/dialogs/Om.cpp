/*
 * Builds the About box: the logo, the credit labels and one button that accepts the dialog. OmForm
 * points at the box from its constructor until its destructor, so it is null before the box exists
 * and after it is gone.
 */
#include "dialogs/Om.h"

#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/Glyphs.h"

#include <QLabel>
#include <QPushButton>

TOmForm* OmForm = nullptr;

TOmForm::TOmForm(QWidget* parent)
    : ProgramDialog(parent, Qt::WindowCloseButtonHint, QStringLiteral("Kavoli Version 1.0"),
                    QSize(348, 200)) {
    OmForm = this;

    Image1 = CreatePictureLabel(this, QRect(16, 16, 100, 100), LogoIcon());
    Label1 = CreateLabel(this, QRect(128, 16, 193, 16), tr("Programmeret af:"));
    Label3 = CreateLabel(this, QRect(192, 32, 129, 16), tr("Kavoli-holdet"));
    Label2 = CreateLabel(this, QRect(128, 56, 153, 16), tr("Tegninger:"));
    Label4 = CreateLabel(this, QRect(192, 72, 153, 16), QStringLiteral("Noto Color Emoji"));
    Label6 = CreateLabel(this, QRect(128, 96, 193, 16), tr("Musik:"));
    Label7 = CreateLabel(this, QRect(192, 112, 137, 16), tr("Gamle børnesange"));
    Label9 = CreateLabel(this, QRect(128, 132, 217, 16), tr("Tast T på et kort: hør tiden"));

    // Bevel1 runs across the whole box under the credits; Bevel2 splits the strip below it, just
    // left of the button.
    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(0, 152, 353, 2);
    Bevel2 = new QFrame(this);
    Bevel2->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    Bevel2->setGeometry(260, 153, 2, 58);

    BitBtn1 = CreateGlyphButton(this, QRect(272, 160, 73, 33), Glyph::ArrowIntoOval,
                                tr("Tilbage til spillet"));
    BitBtn1->setDefault(true);
    BitBtn1->setFocus();
    // A screen reader comes to the box on its only button: the button reads the credits too.
    const QString credits =
        QStringList{Label1->text(), Label3->text(), Label2->text(), Label4->text(),
                    Label6->text(), Label7->text(), Label9->text()}
            .join(u' ');
    // The credits are the seven label texts joined by spaces in the order they read on screen, not
    // in label-number order; both the button and the box carry them.
    BitBtn1->setAccessibleDescription(credits);
    setAccessibleDescription(credits);
    // A click only accepts the dialog; the box has no other result.
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

TOmForm::~TOmForm() {
    // Cleared here so the global never points at a destroyed box.
    OmForm = nullptr;
}

void TOmForm::BitBtn1Click() {
    accept();
}
