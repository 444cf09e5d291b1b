// CExCmdBox: the pages' control lists shown as widgets, bound to the active
// window, their changes written back.
#include "qvdesk/excmd_box.h"

#include "qvdesk/app.h"
#include "qvdesk/excmd_window.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/qv_frame.h"
#include "platform/qt_text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <map>

namespace qv::desk {

struct CExCmdBox::PageWidgets {
    QWidget *page = nullptr;
    std::map<int, QWidget *> controls;
};

CExCmdBox::CExCmdBox(CMainFrame &main) : QDialog(&main, Qt::Tool), main_(main)
{
    setWindowTitle(qv::to_qstring(box_caption()));
    setObjectName("excmd_box");
    message_ = [this](std::string_view text) {
        QMessageBox::warning(this, qv::to_qstring(box_caption()), qv::to_qstring(text));
    };
}

CExCmdBox::~CExCmdBox()
{
    for (PageWidgets *w : widgets_)
        delete w;
}

CExCmdBox *GetExCmdBox()
{
    CQvDeskApp *app = CQvDeskApp::instance();
    CMainFrame *main = app ? app->main_frame() : nullptr;
    return main ? dynamic_cast<CExCmdBox *>(main->command_box()) : nullptr;
}

bool CExCmdBox::Create()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    stack_ = new QStackedWidget(this);
    layout->addWidget(stack_);
    for (int dialog : box_dialogs()) {
        BoxPage page = make_page(dialog);
        if (page.controls.empty())
            return false;
        auto *w = new PageWidgets;
        w->page = new QWidget(stack_);
        w->page->setObjectName(QString("page%1").arg(dialog));
        auto *form = new QFormLayout(w->page);
        form->setContentsMargins(0, 0, 0, 0);
        for (const BoxControl &c : page.controls) {
            QWidget *widget = nullptr;
            const int id = c.id;
            switch (c.kind) {
            case BoxControlKind::button: {
                auto *b = new QPushButton(qv::to_qstring(c.caption), w->page);
                connect(b, &QPushButton::clicked, this, [this, dialog, id] {
                    if (const BoxControl *m = model(dialog)->control(id))
                        on_button(dialog, *m);
                });
                form->addRow(b);
                widget = b;
                break;
            }
            case BoxControlKind::combo: {
                auto *box = new QComboBox(w->page);
                connect(box, &QComboBox::activated, this,
                        [this, dialog, id](int index) { on_combo(dialog, id, index); });
                form->addRow(box);
                widget = box;
                break;
            }
            case BoxControlKind::check: {
                auto *check = new QCheckBox(qv::to_qstring(c.caption), w->page);
                connect(check, &QCheckBox::clicked, this, [this, dialog](bool on) { on_check(dialog, on); });
                form->addRow(check);
                widget = check;
                break;
            }
            case BoxControlKind::edit: {
                auto *e = new QLineEdit(w->page);
                e->setMaxLength(dialog == 188 ? 4 : 9);
                form->addRow(new QLabel(qv::to_qstring(c.caption), w->page), e);
                widget = e;
                break;
            }
            }
            widget->setObjectName(QString("c%1").arg(id));
            w->controls[id] = widget;
        }
        stack_->addWidget(w->page);
        pages_.push_back(std::move(page));
        widgets_.push_back(w);
        sync(dialog);
    }
    // The empty page of kinds without one.
    auto *empty = new QWidget(stack_);
    empty->setObjectName("page0");
    stack_->addWidget(empty);
    stack_->setCurrentWidget(empty);
    resize(200, 330);
    return true;
}

BoxPage *CExCmdBox::model(int dialog)
{
    for (BoxPage &p : pages_)
        if (p.dialog == dialog)
            return &p;
    return nullptr;
}

const BoxPage *CExCmdBox::page(int dialog) const { return const_cast<CExCmdBox *>(this)->model(dialog); }

QWidget *CExCmdBox::control(int dialog, int id) const
{
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].dialog == dialog) {
            auto it = widgets_[i]->controls.find(id);
            return it == widgets_[i]->controls.end() ? nullptr : it->second;
        }
    return nullptr;
}

int CExCmdBox::shown_page() const
{
    for (const BoxPage &p : pages_)
        if (p.shown)
            return p.dialog;
    return 0;
}

ExCmdWindow *CExCmdBox::window() const { return dynamic_cast<ExCmdWindow *>(m_pActive.data()); }

void CExCmdBox::SetActiveFrame(CQvFrame *frame)
{
    if (!frame) {
        m_pActive = nullptr;
        kind_ = 0;
        key_.clear();
        for (BoxPage &p : pages_)
            p.shown = false;
        stack_->setCurrentIndex(stack_->count() - 1);
        return;
    }
    // The same window again keeps the page as the user left it.
    if (frame == m_pActive && frame->m_nKind == kind_ && frame->m_strKey == key_)
        return;
    m_pActive = frame;
    kind_ = frame->m_nKind;
    key_ = frame->m_strKey;
    const int dialog = page_of_kind(kind_);
    for (BoxPage &p : pages_)
        p.shown = false;
    if (dialog)
        bind(dialog);
    int index = stack_->count() - 1;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].shown)
            index = static_cast<int>(i);
    stack_->setCurrentIndex(index);
}

void CExCmdBox::bind(int dialog)
{
    BoxPage &p = *model(dialog);
    ExCmdWindow *w = window();
    static const ExCmdWindow defaults;
    const ExCmdWindow &src = w ? *w : defaults;
    switch (dialog) {
    case 183: bind_horse(p, src.excmd_checked()); break;
    case 184: {
        PersonValues v = src.excmd_person();
        v.kind = kind_;
        v.checked = src.excmd_checked();
        bind_person(p, v);
        break;
    }
    case 186: bind_denma(p, src.excmd_denma(), odds_facts(w ? w->excmd_odds() : nullptr)); break;
    case 187: bind_race(p, src.excmd_race()); break;
    case 188: bind_yosou(p, src.excmd_yosou()); break;
    case 192: bind_total(p, src.excmd_minimum()); break;
    case 228: bind_denma_total(p, src.excmd_section()); break;
    default: bind_plain(p); break;
    }
    sync(dialog);
}

void CExCmdBox::UpdateActivePage()
{
    if (!m_pActive)
        return;
    const int dialog = page_of_kind(kind_);
    ExCmdWindow *w = window();
    if (dialog == 186 && w) {
        denma_tab_rule(*model(186), w->excmd_denma(), odds_facts(w->excmd_odds()));
        sync(186);
    } else if (dialog == 183 || dialog == 184 || dialog == 187 || dialog == 228) {
        bind(dialog);
    }
}

// The model's state into the widgets.
void CExCmdBox::sync(int dialog)
{
    const BoxPage &p = *model(dialog);
    syncing_ = true;
    for (const BoxControl &c : p.controls) {
        QWidget *widget = control(dialog, c.id);
        widget->setVisible(c.visible);
        widget->setEnabled(c.enabled);
        switch (c.kind) {
        case BoxControlKind::button: static_cast<QPushButton *>(widget)->setText(qv::to_qstring(c.caption)); break;
        case BoxControlKind::combo: {
            auto *box = static_cast<QComboBox *>(widget);
            box->clear();
            for (const BoxItem &i : c.items)
                box->addItem(qv::to_qstring(i.text), i.data);
            box->setCurrentIndex(c.selected);
            break;
        }
        case BoxControlKind::check: {
            auto *check = static_cast<QCheckBox *>(widget);
            check->setText(qv::to_qstring(c.caption));
            check->setChecked(c.checked);
            break;
        }
        case BoxControlKind::edit: static_cast<QLineEdit *>(widget)->setText(qv::to_qstring(c.text)); break;
        }
    }
    syncing_ = false;
}

void CExCmdBox::on_button(int dialog, const BoxControl &c)
{
    if (dialog == 192 && c.id == 1076) {
        apply_total();
        return;
    }
    if (c.to_window) {
        if (m_pActive)
            m_pActive->on_command(c.command);
        return;
    }
    main_.run_command(c.command);
}

void CExCmdBox::on_combo(int dialog, int id, int index)
{
    if (syncing_)
        return;
    BoxPage &p = *model(dialog);
    BoxControl *c = p.control(id);
    const int previous = c->selected;
    c->selected = index;
    ExCmdWindow *w = window();
    if (dialog == 184 && id == 1045) {
        if (CQvDeskApp::instance() && CQvDeskApp::instance()->m_db.islocked()) {
            c->selected = previous;
            sync(dialog);
            message(locked_message());
            return;
        }
        if (w) {
            const PeriodChoice choice = period_choice(p, id);
            w->SetPeriod(choice.type, choice.value);
        }
        return;
    }
    if (dialog == 228 && id == 1045) {
        if (w) {
            const PeriodChoice choice = period_choice(p, id);
            w->SetPeriod(choice.type, choice.value);
        }
        return;
    }
    if (!w)
        return;
    const bool by_data = (dialog == 186 && id == 1049) || (dialog == 228 && id == 1046);
    w->excmd_set(id, by_data ? p.selected_data(id) : index);
    if (dialog == 186 && (id == 1049 || id == 1050)) {
        on_odds_choice(p);
        sync(dialog);
    } else if (dialog == 228 && id == 1046) {
        bind(dialog);
    }
}

void CExCmdBox::on_check(int dialog, bool checked)
{
    if (syncing_)
        return;
    BoxPage &p = *model(dialog);
    ExCmdWindow *w = window();
    if (w && w->excmd_checked() != checked)
        w->excmd_set_checked(checked);
    // A store that failed leaves the window's flag: the box shows that.
    set_check(p, w ? w->excmd_checked() : checked);
    sync(dialog);
}

bool CExCmdBox::GetConditions()
{
    BoxPage &p = *model(188);
    p.control(1060)->text = qv::from_qstring(static_cast<QLineEdit *>(control(188, 1060))->text());
    p.control(1045)->selected = static_cast<QComboBox *>(control(188, 1045))->currentIndex();
    p.control(1046)->selected = static_cast<QComboBox *>(control(188, 1046))->currentIndex();
    std::string text;
    const std::optional<YosouValues> v = yosou_conditions(p, text);
    if (!v) {
        if (!text.empty())
            message(text);
        return false;
    }
    ExCmdWindow *w = page_of_kind(kind_) == 188 ? window() : nullptr;
    if (!w)
        return false;
    w->excmd_set_yosou(*v);
    return true;
}

void CExCmdBox::apply_total()
{
    BoxPage &p = *model(192);
    auto *edit = static_cast<QLineEdit *>(control(192, 1060));
    p.control(1060)->text = qv::from_qstring(edit->text());
    std::string text;
    const std::optional<int> count = total_minimum(p, text);
    if (!count) {
        if (!text.empty()) {
            message(text);
            edit->setFocus();
        }
        return;
    }
    if (ExCmdWindow *w = page_of_kind(kind_) == 192 ? window() : nullptr)
        w->SetMinimumCount(*count);
}

void CExCmdBox::message(std::string_view text)
{
    if (message_)
        message_(text);
}

void CExCmdBox::reject() { hide(); }

void CExCmdBox::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
}

} // namespace qv::desk
