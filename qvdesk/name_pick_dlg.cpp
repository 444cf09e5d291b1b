// The name pickers and name searches: the widgets over NameList.
#include "qvdesk/name_pick_dlg.h"

#include "qvdesk/app.h"
#include "qvdesk/wait_wnd.h"
#include "platform/cp932_validator.h"
#include "platform/qt_text.h"
#include "qvutil/qvutil.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <new>

namespace qv::desk {

// Shows a NameList in a modal dialog and keeps the chosen row's name and code for the caller.
// DoModal runs OnInitDialog if it has not run yet; that makes the NameList, sets a NameListModel
// over it and builds the widgets. A picker also runs its query there, while a name search waits
// for OnSearch. Selection changes update m_nSelect, and OnOK copies that row into the public
// strings. The model holds the NameList by reference, so the list must outlive it, and a new query
// needs a model reset.
NameListModel::NameListModel(const NameList &list, QObject *parent) : QAbstractTableModel(parent), list_(list) {}

void NameListModel::reload()
{
    // The rows have already changed in the NameList, so nothing stands between the two calls; the
    // reset makes the view drop its old state and ask for the row count again.
    beginResetModel();
    endResetModel();
}

// The table is flat: a valid parent is a cell, and cells have no children.
int NameListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : list_.count(); }

int NameListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(list_.columns().size());
}

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Only this role builds a text through cell, so the view's other questions neither touch the
    // search object nor raise cells_made.
    if (role == Qt::DisplayRole)
        return to_qstring(list_.cell(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole) {
        const bool centre = list_.columns()[static_cast<std::size_t>(index.column())].centre;
        return QVariant::fromValue(Qt::AlignVCenter | (centre ? Qt::AlignHCenter : Qt::AlignLeft));
    }
    return {};
}

QVariant NameListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const NameColumn &c = list_.columns()[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return to_qstring(c.title);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (c.centre ? Qt::AlignHCenter : Qt::AlignLeft));
    return {};
}

namespace {

ZHorseDB *program_database()
{
    CQvDeskApp *app = CQvDeskApp::instance();
    // Null without an application object; the dialog then passes a null database on to NameList.
    return app ? &app->m_db : nullptr;
}

} // namespace

// Builds no widgets and runs no query: a virtual call from a constructor would not reach the
// OnInitDialog of CNameSearchDlg. The database is borrowed, not owned.
CNameListDlg::CNameListDlg(QWidget *parent, NameListKind kind, ZHorseDB *database)
    : QDialog(parent), kind_(kind), db_(database ? database : program_database())
{
    setObjectName("name_list");
}

CNameListDlg::~CNameListDlg()
{
    // The model reads the search object: it goes first.
    model_.reset();
}

void CNameListDlg::build(QLayout *search_row)
{
    auto *layout = new QVBoxLayout(this);
    if (search_row)
        layout->addLayout(search_row);
    list_ = new QTableView(this);
    list_->setObjectName("list1037");
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->setSortingEnabled(false);
    list_->verticalHeader()->hide();
    // Rows of one height, so the view never asks for texts to measure them.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Four pixels more than the font's height: a font of 15 gives rows of 19.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    list_->horizontalHeader()->setSectionsClickable(false);
    list_->horizontalHeader()->setHighlightSections(false);
    // model_ must exist by now. setModel creates the selection model that is connected below, and
    // setting another model later would replace it and lose that connection.
    list_->setModel(model_.get());
    layout->addWidget(list_, 1);

    auto *bottom = new QHBoxLayout;
    count_ = new QLabel(this);
    count_->setObjectName("count1017");
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bottom->addWidget(count_, 1);
    ok_ = new QPushButton("OK", this);
    cancel_ = new QPushButton(to_qstring(NamePickTexts::cancel()), this);
    bottom->addWidget(ok_);
    bottom->addWidget(cancel_);
    layout->addLayout(bottom);

    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    // The chosen row follows the selection, not the focus mark, which a view
    // puts on its first row when it gets the focus.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = list_->selectionModel()->selectedRows();
        // An emptied selection leaves m_nSelect as it was, so the last chosen row still counts for
        // OnOK.
        if (!rows.isEmpty())
            m_nSelect = rows.front().row();
    });
    connect(list_, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        // Takes the row from the click itself, then ends the dialog as the OK button does.
        m_nSelect = index.row();
        OnOK();
    });
    resize(260, search_row ? 370 : 350);
}

void CNameListDlg::fit_columns()
{
    const std::vector<NameColumn> &columns = m_pSearch->columns();
    // The dialog is not shown yet, so the layout is applied by force; otherwise list_->width()
    // would not be the laid-out width.
    if (layout())
        layout()->activate();
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    // The frame is taken off on both sides: a list 240 wide with a frame of 1 leaves 238, and for
    // sires with a scroll bar of 16 the name column gets 238 - 16 - 40 = 182.
    const int client = list_->width() - 2 * list_->frameWidth();
    list_->setColumnWidth(0, m_pSearch->first_width(client, scroll));
    for (std::size_t i = 1; i < columns.size(); ++i)
        list_->setColumnWidth(static_cast<int>(i), columns[i].width);
}

void CNameListDlg::show_count() { count_->setText(to_qstring(m_pSearch->count_text())); }

bool CNameListDlg::OnInitDialog()
{
    // Set before anything can fail, so DoModal does not start a second attempt after a failed one.
    initialised_ = true;
    m_nSelect = -1;
    // m_pSearch is public; one that is already there is kept and used.
    if (!m_pSearch) {
        try {
            m_pSearch = std::make_unique<NameList>(db_, kind_);
        } catch (const std::bad_alloc &) {
            return false;
        }
    }
    // The query comes before the model and view are made, so they start with the final row count
    // and need no reload.
    m_pSearch->run();
    model_ = std::make_unique<NameListModel>(*m_pSearch, nullptr);
    build(nullptr);
    setWindowTitle(to_qstring(m_pSearch->caption()));
    show_count();
    fit_columns();
    return true;
}

int CNameListDlg::DoModal()
{
    if (!initialised_ && !OnInitDialog())
        return -1;
    // Catches a caller that ran OnInitDialog itself and ignored its failure: initialised_ is then
    // true but there is no list to show.
    if (!m_pSearch)
        return -1;
    return exec() == QDialog::Accepted ? 1 : 2;
}

void CNameListDlg::OnOK()
{
    // With no row chosen m_nSelect is -1 and both strings keep what they held; the dialog still
    // ends as confirmed.
    if (m_pSearch && m_nSelect >= 0 && m_nSelect < m_pSearch->count()) {
        m_strName = m_pSearch->name(m_nSelect);
        m_strCode = m_pSearch->code(m_nSelect);
    }
    accept();
}

QWidget *CNameListDlg::control(int id) const
{
    switch (id) {
    case 1037: return list_;
    case 1017: return count_;
    case 1: return ok_;
    case 2: return cancel_;
    // This and the next two stay null in a picker, as only CNameSearchDlg::OnInitDialog makes
    // them. The other controls are null until build has run.
    case 1060: return name_;
    case 1045: return method_;
    case 1076: return search_;
    }
    return nullptr;
}

CNameSearchDlg::CNameSearchDlg(QWidget *parent, NameListKind kind, ZHorseDB *database)
    : CNameListDlg(parent, kind, database)
{
    setObjectName("name_search");
    if (CQvDeskApp *app = CQvDeskApp::instance())
        profile_ = app->profile();
    // Without a profile the name stays empty and the method 0, and OnSearch writes nothing back.
    if (profile_.empty())
        return;
    const std::string section = NameList::profile_section(kind);
    char name[256] = "";
    get_profile_string(section.c_str(), "name", "", name, sizeof name, profile_.c_str());
    // Holds a stored name to the limit of the edit field: 34 bytes are 17 double-byte characters.
    m_strKey = cp932_cut(name, NameList::kNameBytes);
    m_nMethod = get_profile_int(section.c_str(), "method", 0, profile_.c_str());
    // The value becomes the combo box index, which has four entries; a stored 7, for example,
    // falls back to 0.
    if (m_nMethod < 0 || m_nMethod > 3)
        m_nMethod = 0;
}

bool CNameSearchDlg::OnInitDialog()
{
    initialised_ = true;
    m_nSelect = -1;
    if (!m_pSearch) {
        try {
            m_pSearch = std::make_unique<NameList>(db_, kind_);
        } catch (const std::bad_alloc &) {
            return false;
        }
    }
    // Unlike a picker, no query runs here: the count is 0 and the list opens empty until OnSearch.
    model_ = std::make_unique<NameListModel>(*m_pSearch, nullptr);
    auto *row = new QHBoxLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName("name1060");
    // The limit is in CP932 bytes, which the line edit's own maximum length, counted in
    // characters, could not express.
    name_->setValidator(new Cp932LengthValidator(NameList::kNameBytes, name_));
    name_->setText(to_qstring(m_strKey));
    method_ = new QComboBox(this);
    method_->setObjectName("method1045");
    for (const std::string &m : NameList::methods())
        method_->addItem(to_qstring(m));
    method_->setCurrentIndex(m_nMethod);
    search_ = new QPushButton(to_qstring(NamePickTexts::search_button()), this);
    search_->setObjectName("search1076");
    row->addWidget(name_, 1);
    row->addWidget(method_);
    row->addWidget(search_);
    // Creates ok_, which the lines below change, so it must run before them.
    build(row);
    // The search button, not OK, answers the Enter key.
    search_->setDefault(true);
    search_->setAutoDefault(true);
    ok_->setAutoDefault(false);
    // Off until OnSearch finds a row, so the button cannot confirm a search that has no result.
    ok_->setEnabled(false);
    connect(search_, &QPushButton::clicked, this, [this] { OnSearch(); });
    setWindowTitle(to_qstring(m_pSearch->caption()));
    show_count();
    fit_columns();
    return true;
}

void CNameSearchDlg::OnSearch()
{
    if (!m_pSearch)
        return;
    m_strKey = from_qstring(name_->text());
    // A combo box without a current entry gives -1, which is taken as method 0.
    m_nMethod = method_->currentIndex() < 0 ? 0 : method_->currentIndex();
    CWaitWnd wait(this);
    // Saved before the query, so the typed name and method are remembered even when nothing is
    // found.
    if (!profile_.empty()) {
        const std::string section = m_pSearch->profile_section();
        write_profile_string(section.c_str(), "name", m_strKey.c_str(), profile_.c_str());
        write_profile_int(section.c_str(), "method", m_nMethod, profile_.c_str());
    }
    m_pSearch->search(m_strKey, m_nMethod);
    // A model reset clears the selection without a selectionChanged signal, so the row of the
    // previous result is dropped by hand.
    m_nSelect = -1;
    model_->reload();
    show_count();
    if (m_pSearch->count() > 0) {
        // Must follow reload, as the index is made for the new rows. The first hit is preselected,
        // so OK works at once.
        list_->setCurrentIndex(model_->index(0, 0));
        m_nSelect = 0;
        list_->setFocus();
        ok_->setEnabled(true);
    } else {
        ok_->setEnabled(false);
    }
}

} // namespace qv::desk
