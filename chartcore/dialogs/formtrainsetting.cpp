/*
 * Edits the train kinds as tabs, each showing a colour, a line sample and a stop/pass sample. The
 * kinds live in a TrainTypeSettingEditor, and the tab pages only mirror it. A button handler takes
 * the selected tab, lets the editor make or refuse the change and then calls Refresh, which
 * matches the number of pages and fills them again. OK copies the editor's kinds into traintypes_,
 * which until then holds the list given at the start.
 */
#include "chartcore/dialogs/formtrainsetting.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "chartcore/dialogs/dialogbuttons.h"
#include "chartcore/dialogs/formlinetype.h"
#include "chartcore/dialogs/formnewname.h"
#include "chartcore/dialogs/formstoppass.h"
#include "qt/qtports.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

using qt::ToQString;

namespace {

// QColor takes alpha last, whereas Color::FromArgb, used in OnColor, takes it first.
QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b, c.a); }

// One of a tab's two 60 x 20 samples, painted from the tab it shows.
class KindSample : public QWidget {
public:
    using Draw = void (*)(ICanvas&, const TrainTypeSettingEditor::Tab&);
    KindSample(QWidget* parent, const char* name, Draw draw) : QWidget(parent), draw_(draw) {
        setObjectName(name);
        setFixedSize(60, 20);
    }
    // Keeps its own copy of the tab, because painting happens later, when Qt asks for it, and the
    // editor's tabs may have changed by then.
    void Show(const TrainTypeSettingEditor::Tab& tab) {
        tab_ = tab;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        qt::QtCanvas canvas(painter);
        draw_(canvas, tab_);
    }

private:
    Draw draw_;
    TrainTypeSettingEditor::Tab tab_;
};

// The controls of one tab page.
struct KindPage {
    // The pointers belong to the page and become invalid when Refresh deletes it, so they are
    // looked up for each use and not stored.
    QWidget* swatch;
    KindSample* line;
    QLabel* lineTypeLabel;
    KindSample* stopPass;
    QLabel* stopPassTypeLabel;
};

// The object names set here are the ones ControlsOf searches for, so both functions must change
// together.
QWidget* MakePage(QWidget* parent, bool white) {
    auto* page = new QWidget(parent);
    if (white) {
        page->setAutoFillBackground(true);
        QPalette p = page->palette();
        p.setColor(QPalette::Window, Qt::white);
        page->setPalette(p);
    }
    auto* swatch = new QWidget(page);
    swatch->setObjectName("ColorPanel");
    swatch->setFixedSize(60, 20);
    swatch->setAutoFillBackground(true);
    auto* line = new KindSample(page, "LineTypePanel", &TrainTypeSettingEditor::DrawLineSample);
    auto* lineTypeLabel = new QLabel(page);
    lineTypeLabel->setObjectName("LineTypeLabel");
    // This label and the stop/pass one below stay hidden, but FillPage still writes the type names
    // into them.
    lineTypeLabel->setVisible(false);
    auto* stopPass = new KindSample(page, "StopPassPanel", &TrainTypeSettingEditor::DrawStopPassSample);
    auto* stopPassTypeLabel = new QLabel(page);
    stopPassTypeLabel->setObjectName("StopPassTypeLabel");
    stopPassTypeLabel->setVisible(false);

    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(ToQString("色"), page), 0, 0);
    layout->addWidget(swatch, 0, 1);
    layout->addWidget(new QLabel(ToQString("線種"), page), 1, 0);
    layout->addWidget(line, 1, 1);
    layout->addWidget(lineTypeLabel, 1, 2);
    layout->addWidget(new QLabel(ToQString("停車/通過"), page), 2, 0);
    layout->addWidget(stopPass, 2, 1);
    layout->addWidget(stopPassTypeLabel, 2, 2);
    // The empty fourth column and row take up the spare space, which keeps the controls together
    // at the top left.
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(3, 1);
    return page;
}

// The names repeat on every page, so the search has to start from the page and not from the
// dialog. KindSample has no Q_OBJECT and can't be searched for by its type; it is found as a
// QWidget and cast, which holds only while MakePage gives these two names to KindSample widgets.
KindPage ControlsOf(QWidget* page) {
    return KindPage{page->findChild<QWidget*>("ColorPanel"),
                    static_cast<KindSample*>(page->findChild<QWidget*>("LineTypePanel")),
                    page->findChild<QLabel*>("LineTypeLabel"),
                    static_cast<KindSample*>(page->findChild<QWidget*>("StopPassPanel")),
                    page->findChild<QLabel*>("StopPassTypeLabel")};
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(ToQString(text), parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

// The list is copied twice: editor_ works on one copy, and traintypes_ keeps the other unchanged
// until OK.
FormTrainSetting::FormTrainSetting(const std::vector<TrainTypeSetting>& trntypes, IMessageBox& messages,
                                   QWidget* parent)
    : QDialog(parent), editor_(trntypes), messages_(messages), traintypes_(trntypes) {
    setWindowTitle(ToQString("列車種別設定"));
    setModal(true);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("TrainTypeTabControl");
    tabs_->setMinimumSize(320, 140);

    auto* add = Button(this, "AddButton", "追加");
    auto* del = Button(this, "DeleteButton", "削除");
    auto* rename = Button(this, "NameChangeButton", "名前変更");
    auto* right = Button(this, "RightButton", "右へ");
    auto* left = Button(this, "LeftButton", "左へ");
    auto* change = new QGroupBox(ToQString("変更"), this);
    auto* color = Button(change, "ColorButton", "色");
    auto* lineType = Button(change, "LineTypeButton", "線種");
    auto* stopPass = Button(change, "StopPassButton", "通過/停車");
    auto* changeLayout = new QVBoxLayout(change);
    changeLayout->addWidget(color);
    changeLayout->addWidget(lineType);
    changeLayout->addWidget(stopPass);

    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(rename, &QPushButton::clicked, this, [this] { OnNameChange(); });
    connect(right, &QPushButton::clicked, this, [this] { OnMove(true); });
    connect(left, &QPushButton::clicked, this, [this] { OnMove(false); });
    connect(color, &QPushButton::clicked, this, [this] { OnColor(); });
    connect(lineType, &QPushButton::clicked, this, [this] { OnLineType(); });
    connect(stopPass, &QPushButton::clicked, this, [this] { OnStopPass(); });

    auto* side = new QVBoxLayout;
    side->addWidget(add);
    side->addWidget(del);
    side->addWidget(rename);
    side->addWidget(left);
    side->addWidget(right);
    side->addWidget(change);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(tabs_, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(AddOKCancelButtons(*this, [this] { OnOK(); }));

    // Creates the first pages. It comes last because Refresh needs tabs_ to exist.
    Refresh(0);
}

// Adds or removes pages at the end only, then fills every page again, since adding, deleting or
// moving a kind can shift the others. With five pages and four tabs in the editor, page 4 goes and
// pages 0 to 3 are refilled. A selected index out of range leaves the current tab alone.
void FormTrainSetting::Refresh(int selected) {
    while (tabs_->count() > editor_.GetTabCount()) {
        QWidget* page = tabs_->widget(tabs_->count() - 1);
        tabs_->removeTab(tabs_->count() - 1);
        // removeTab only takes the page out of the tab widget and does not delete it.
        delete page;
    }
    while (tabs_->count() < editor_.GetTabCount()) {
        // count() is the index the new page will get, so pages from kFixedTabCount on are white.
        // The background belongs to the position and not to the kind shown there.
        const bool further = tabs_->count() >= TrainTypeSettingEditor::kFixedTabCount;
        tabs_->addTab(MakePage(tabs_, further), QString());
    }
    for (int tab = 0; tab < editor_.GetTabCount(); ++tab) FillPage(tab);
    if (selected >= 0 && selected < tabs_->count()) tabs_->setCurrentIndex(selected);
}

// Expects the page to exist already, so Refresh matches the page count first.
void FormTrainSetting::FillPage(int tab) {
    const TrainTypeSettingEditor::Tab& t = editor_.GetTab(tab);
    tabs_->setTabText(tab, ToQString(t.name));
    const KindPage page = ControlsOf(tabs_->widget(tab));
    QPalette p = page.swatch->palette();
    p.setColor(QPalette::Window, ToQColor(t.color));
    page.swatch->setPalette(p);
    page.lineTypeLabel->setText(ToQString(t.lineTypeName));
    page.stopPassTypeLabel->setText(ToQString(t.stopPassName));
    page.line->Show(t);
    page.stopPass->Show(t);
}

// Returns -1 when there are no tabs, which is why the handlers below check for a negative index
// before they use it.
int FormTrainSetting::Selected() const { return tabs_->currentIndex(); }

// AddTab returns the index of the tab to select next.
void FormTrainSetting::OnAdd() { Refresh(editor_.AddTab()); }

void FormTrainSetting::OnDelete() {
    const int tab = Selected();
    if (tab < 0) return;
    // Checked before the question, so the user is not asked to confirm a deletion that would be
    // refused.
    if (const auto refused = editor_.CheckDelete(tab)) {
        messages_.ShowError(*refused);
        return;
    }
    if (!messages_.ConfirmDelete(kKindDeleteQuestion)) return;
    Refresh(editor_.DeleteTab(tab));
}

void FormTrainSetting::OnNameChange() {
    const int tab = Selected();
    if (tab < 0) return;
    // Asks first whether this tab may be renamed at all, so the name dialog does not open in vain.
    // Rename below can still refuse the name entered; the message is then shown and the pages stay
    // as they are.
    if (const auto refused = editor_.CheckRename(tab)) {
        messages_.ShowError(*refused);
        return;
    }
    FormNewName form(this);
    if (form.exec() != QDialog::Accepted) return;
    if (const auto refused = editor_.Rename(tab, form.NewName())) {
        messages_.ShowError(*refused);
        return;
    }
    Refresh(tab);
}

void FormTrainSetting::OnMove(bool bRight) {
    const int tab = Selected();
    if (tab < 0) return;
    // Passed to the editor along with the tab, and read again after the move so that Refresh
    // selects the index it then holds. After a refusal nothing is refreshed.
    int selected = tab;
    const auto refused = bRight ? editor_.MoveRight(tab, selected) : editor_.MoveLeft(tab, selected);
    if (refused) {
        messages_.ShowError(*refused);
        return;
    }
    Refresh(selected);
}

void FormTrainSetting::OnColor() {
    const int tab = Selected();
    if (tab < 0) return;
    const Color current = editor_.GetTab(tab).color;
    const QColor chosen = QColorDialog::getColor(ToQColor(current), this);
    // QColorDialog returns an invalid colour when it is cancelled.
    if (!chosen.isValid()) return;
    // Stored with full alpha, whatever the old colour had: red 10, green 20, blue 30 becomes
    // FromArgb(255, 10, 20, 30).
    editor_.SetColor(tab, Color::FromArgb(255, chosen.red(), chosen.green(), chosen.blue()));
    Refresh(tab);
}

// The sub-dialog starts from the tab's current line type, and the editor is changed only after it
// is accepted. OnStopPass follows the same pattern.
void FormTrainSetting::OnLineType() {
    const int tab = Selected();
    if (tab < 0) return;
    FormLineType form(editor_.GetTab(tab).GetLineType(), this);
    if (form.exec() != QDialog::Accepted) return;
    editor_.SetLineType(tab, form.LnType());
    Refresh(tab);
}

void FormTrainSetting::OnStopPass() {
    const int tab = Selected();
    if (tab < 0) return;
    FormStopPass form(editor_.GetTab(tab).GetStopPassType(), this);
    if (form.exec() != QDialog::Accepted) return;
    editor_.SetStopPassType(tab, form.StpPass());
    Refresh(tab);
}

void FormTrainSetting::OnOK() {
    // The only place where the edits reach traintypes_. It must come before accept(), so that the
    // caller finds the new kinds once the dialog has closed.
    traintypes_ = editor_.GetTrainTypes();
    accept();
}

}  // namespace velmarik
