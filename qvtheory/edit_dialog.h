// The theory edit dialog on Qt: the eight rows of controls,
// the title and description, the category graph and its legend, over
// TheoryEditor; every control change goes to the editor and the row is shown
// again from it. ASCII only: every text comes from TheoryTexts. Private to
// qvtheory and its tests.
#ifndef QVTHEORY_EDIT_DIALOG_H
#define QVTHEORY_EDIT_DIALOG_H

#include "qvtheory/item_graph.h"
#include "qvtheory/theory_editor.h"

#include <QDialog>
#include <QFrame>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSlider;

namespace qv::theory {

// The bar of category shares, painted on the canvas from its values.
class GraphWidget : public QFrame {
public:
    explicit GraphWidget(QWidget *parent = nullptr);
    void set_values(const CategoryValues &values);
    const CategoryValues &values() const { return values_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CategoryValues values_{};
};

// The colour legend of the seven categories.
class LegendWidget : public QWidget {
public:
    explicit LegendWidget(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qv::Font font_;
};

class EditDialog : public QDialog {
public:
    EditDialog(ZTheories &theories, int code, QWidget *parent = nullptr);

    TheoryEditor &editor() { return editor_; }
    GraphWidget *graph() const { return graph_; }
    LegendWidget *legend() const { return legend_; }
    QLineEdit *title_box() const { return title_; }
    QPlainTextEdit *description_box() const { return description_; }

    struct Row {
        QCheckBox *check = nullptr;
        QComboBox *category = nullptr;
        QComboBox *item = nullptr;
        QSlider *slider = nullptr;
        QLineEdit *weight = nullptr;
        std::array<QComboBox *, 2> param{};
    };
    const Row &row(int r) const { return rows_[static_cast<std::size_t>(r)]; }

    void accept() override;

private:
    void show_row(int r);
    void update_ratio();

    TheoryEditor editor_;
    std::array<Row, kRows> rows_;
    QLineEdit *title_ = nullptr;
    QPlainTextEdit *description_ = nullptr;
    GraphWidget *graph_ = nullptr;
    LegendWidget *legend_ = nullptr;
};

} // namespace qv::theory

#endif
