// The comment search dialog and window: widgets over comment_search.h.
#include "qvdesk/comment_frame.h"

#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/header_page.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/wait_wnd.h"
#include "platform/cp932_validator.h"
#include "platform/qt_text.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

using namespace qv::desk;
using comment::CommentTexts;

namespace {

// This id is in neither the Command enum nor the command tables, so find_command() does not know
// it. The menu item is made by register_comment_windows() with its own text.
constexpr int kCmdNextSearch = 32855;

CQvDeskApp &the_app() { return *CQvDeskApp::instance(); }

// Dates travel as one decimal number: 20010315 splits into 2001, 3 and 15. A 0 gives an invalid
// QDate, which from_qdate() turns back into 0.
QDate to_qdate(int d) { return QDate(d / 10000, d / 100 % 100, d % 100); }
int from_qdate(const QDate &d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

} // namespace

// ---- The hit page -----------------------------------------------------------------------

bool CCommentPageWnd::SetComments(const void *block, int count)
{
    // Only the pointer and the count are kept, for GetPrintText() to read later. The block must
    // outlive the page or be replaced by another call here.
    block_ = block;
    count_ = count;
    // The result is held back until the scroll bars and the view are refreshed, so a failed build
    // also replaces what was on screen.
    const bool ok = comment::BuildHitPage(*this, block, count);
    UpdateScrollBars();
    viewport()->update();
    return ok;
}

int CCommentPageWnd::GetPrintText(std::vector<std::string> &lines) const
{
    return comment::hit_print_text(lines, block_, count_);
}

// ---- The dialog -------------------------------------------------------------------------

CCommentSearchDlg::CCommentSearchDlg(QWidget *parent, CMainFrame &main) : QDialog(parent), main_(main)
{
    setObjectName("comment_search");
    setWindowTitle(qv::to_qstring(CommentTexts::title()));
    // The zeros are what the form receives if the query sets no years.
    int first = 0, last = 0;
    the_app().m_db.getyear(first, last);
    // Must come before the widgets are made, as each takes its first value from the form's
    // members.
    form_.load(the_app().profile(), first, last);

    auto *layout = new QVBoxLayout(this);
    auto *rows = new QFormLayout;
    text_ = new QLineEdit(this);
    text_->setObjectName("c1060");
    text_->setValidator(new qv::Cp932LengthValidator(1024, text_));
    text_->setText(qv::to_qstring(form_.m_strText));
    rows->addRow(qv::to_qstring(CommentTexts::label(0)), text_);
    count_ = new QComboBox(this);
    count_->setObjectName("c1045");
    // The items go in before the index is set, since an empty combo box cannot hold a selection
    // and the stored choice would be lost.
    for (int i = 0; i < 4; ++i)
        count_->addItem(qv::to_qstring(CommentTexts::count_item(i)));
    count_->setCurrentIndex(form_.m_nCountIndex);
    rows->addRow(qv::to_qstring(CommentTexts::label(1)), count_);
    auto *period = new QHBoxLayout;
    const auto date_edit = [this](const char *name, int date) {
        auto *e = new QDateEdit(to_qdate(date), this);
        e->setObjectName(name);
        e->setCalendarPopup(true);
        e->setDisplayFormat(qv::to_qstring(CommentTexts::date_format()));
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    from_ = date_edit("c1185", form_.m_nDateFrom);
    to_ = date_edit("c1186", form_.m_nDateTo);
    period->addWidget(from_);
    period->addWidget(new QLabel(qv::to_qstring(CommentTexts::label(3)), this));
    period->addWidget(to_);
    rows->addRow(qv::to_qstring(CommentTexts::label(2)), period);
    type_ = new QComboBox(this);
    type_->setObjectName("c1046");
    type_->addItem(qv::to_qstring(CommentTexts::type_name(0)));
    type_->addItem(qv::to_qstring(CommentTexts::type_name(1)));
    type_->setCurrentIndex(form_.m_nType);
    rows->addRow(qv::to_qstring(CommentTexts::label(4)), type_);
    layout->addLayout(rows);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton(qv::to_qstring(CommentTexts::search_button()), this);
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    cancel_ = new QPushButton(qv::to_qstring(CommentTexts::cancel_button()), this);
    cancel_->setObjectName("cancel");
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    // The button does not accept the dialog itself. OnOK() does so at its end, which lets a
    // refused input keep the dialog open.
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// The numbers match the digits in the object names, with 1 and 2 for the two buttons. Other ids
// give null.
QWidget *CCommentSearchDlg::control(int id) const
{
    switch (id) {
    case 1060: return text_;
    case 1045: return count_;
    case 1185: return from_;
    case 1186: return to_;
    case 1046: return type_;
    case 1: return ok_;
    case 2: return cancel_;
    default: return nullptr;
    }
}

// Returns the id of the button that ended the dialog, 1 for OK and 2 for cancel; closing it with
// Esc also gives 2.
int CCommentSearchDlg::DoModal() { return exec() == QDialog::Accepted ? 1 : 2; }

void CCommentSearchDlg::OnOK()
{
    form_.m_strText = qv::from_qstring(text_->text());
    form_.m_nCountIndex = count_->currentIndex();
    form_.m_nType = type_->currentIndex();
    form_.m_nDateFrom = from_qdate(from_->date());
    form_.m_nDateTo = from_qdate(to_->date());
    comment::CommentSearchParams params;
    std::string message;
    // A refusal shows the form's message and leaves the dialog open, with nothing searched or
    // stored.
    if (!form_.prepare(params, message)) {
        desk_message(this, message);
        return;
    }
    // The members as they went: blanks made half-width, dates in order.
    text_->setText(qv::to_qstring(form_.m_strText));
    from_->setDate(to_qdate(form_.m_nDateFrom));
    to_->setDate(to_qdate(form_.m_nDateTo));
    int opened = 0;
    {
        // The inner block ends the wait window before a message can appear. params is a local, so
        // its address is good only during this call.
        CWaitWnd wait(this);
        opened = main_.open(OpenChild::comment(&params));
    }
    if (opened == 0)
        desk_message(this, CommentTexts::none_found());
    // Runs after prepare(), so the adjusted values are what is stored. A search without hits also
    // gets here: its conditions are kept and the dialog closes.
    form_.store(the_app().profile());
    accept();
}

// ---- The window -------------------------------------------------------------------------

CCommentFrame::CCommentFrame() = default;

// Qt's base class would delete the child widgets only after this class's members, search_ among
// them, are gone. Deleting the splitter here takes the tabs and the page with it while the block
// still exists.
CCommentFrame::~CCommentFrame()
{
    // The hit page borrows the search's block: it goes first.
    delete splitter_;
    splitter_ = nullptr;
}

// The untyped pointer must be to a CommentSearchParams. The widgets are made last, because
// create_client() fills them from the started search; on false none exist yet.
bool CCommentFrame::StartSearch(const void *conditions)
{
    if (!conditions)
        return false;
    if (!search_.start(*static_cast<const comment::CommentSearchParams *>(conditions)))
        return false;
    m_nKind = kKindComment;
    m_strKey.clear();
    m_strTitle = CommentTexts::title();
    create_client();
    return true;
}

void CCommentFrame::create_client()
{
    splitter_ = make_header_splitter(this, m_pHeaderView);
    m_pTabs = new CViewTabCtrl(splitter_);
    m_pTabs->setObjectName("tabs");
    m_pPage = new CCommentPageWnd(m_pTabs);
    m_pPage->setObjectName("page1001");
    m_pPage->m_pLinkTarget = the_app().main_frame();
    m_pTabs->addTab(m_pPage, qv::to_qstring(CommentTexts::tab()));
    // The header is filled before its scroll sizes and height are taken, as both depend on its
    // contents.
    MakeHeaderPage();
    m_pPage->SetComments(search_.block(), search_.hits());
    m_pHeaderView->UpdateScrollSizes();
    const int h = header_height(*m_pHeaderView, false);
    // The order of these two calls fixes the indexes used below, 0 for the header and 1 for the
    // tabs. With stretch 0 the header keeps its height when the window grows and the tabs take the
    // rest.
    splitter_->addWidget(m_pHeaderView);
    splitter_->addWidget(m_pTabs);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({h, 600});
    m_pPage->setFocus();
}

// The qualified name is needed: inside the class the plain name finds this member and hides the
// free function.
bool CCommentFrame::MakeHeaderPage() { return qv::desk::MakeHeaderPage(*m_pHeaderView, search_.header_tables()); }

// When nothing more is fetched, a message is shown and the page stays as it was.
bool CCommentFrame::OnNextSearch()
{
    bool fetched = false;
    {
        CWaitWnd wait(this);
        fetched = search_.fetch_batch();
    }
    if (!fetched) {
        desk_message(this, CommentTexts::at_end());
        return false;
    }
    MakeHeaderPage();
    m_pHeaderView->UpdateScrollSizes();
    m_pHeaderView->viewport()->update();
    // The page holds its own pointer and count, so both are handed over again after each batch.
    m_pPage->SetComments(search_.block(), search_.hits());
    return true;
}

bool CCommentFrame::handles_command(int id) const { return id == kCmdNextSearch; }

bool CCommentFrame::command_enabled(int id) const { return id == kCmdNextSearch && search_.is_open(); }

void CCommentFrame::on_command(int id)
{
    if (id == kCmdNextSearch)
        OnNextSearch();
}

// The conditions come first, then the hits if their tab is the current one. The pointer tests
// cover a frame whose widgets have not been made.
void CCommentFrame::GetPrintText(std::vector<std::string> &lines) const
{
    search_.condition_text(lines);
    if (m_pTabs && m_pTabs->currentIndex() == 0 && m_pPage)
        m_pPage->GetPrintText(lines);
}

// ---- Registration -----------------------------------------------------------------------

namespace qv::desk {

void register_comment_windows(CQvDeskApp &app)
{
    app.register_kind(kKindComment, [] { return new CCommentFrame; });
    app.register_command(kCmdCommentSearch, [](CMainFrame &main) { CCommentSearchDlg(&main, main).DoModal(); });
    QMenu *menu = app.extended_menu(menu_of_kind(kKindComment));
    // A menu that already has items is left alone, so a repeated call adds neither a second item
    // nor a second connection.
    if (!menu || !menu->actions().isEmpty())
        return;
    app.add_menu_command(*menu, kCmdNextSearch, CommentTexts::next_menu());
    // The state is worked out at each opening, because the menu belongs to the kind and not to one
    // window. If another kind of window or none is active, the cast gives null and each item is
    // disabled. app is captured by reference and must outlive the menu.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &app] {
        auto *frame = dynamic_cast<CCommentFrame *>(app.main_frame() ? app.main_frame()->active_frame() : nullptr);
        for (QAction *a : menu->actions())
            a->setEnabled(frame && frame->command_enabled(a->data().toInt()));
    });
}

} // namespace qv::desk
