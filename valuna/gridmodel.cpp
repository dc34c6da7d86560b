/*
 * Presents a text grid owned elsewhere as a Qt table, without copying its cells. View rows are
 * shifted by the number of fixed rows through gridRow, and edits pass a check before they are
 * written back. Changes made directly to the grid go unnoticed until reload is called.
 */
#include "valuna/gridmodel.h"

#include <QBrush>
#include <QColor>

namespace {
// Grid texts are 8-bit characters, shown as Latin-1.
QString toQt(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

// Only the pointer is kept, so the grid must outlive any use of the model.
GridModel::GridModel(costcalc::TextGrid* grid, int fixedRows, int fixedCols, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), fixedRows_(fixedRows), fixedCols_(fixedCols) {}

// Until this is called the column is -1, which matches no cell, so nothing can be edited.
void GridModel::setEditableColumn(int col, Check check) {
    editableCol_ = col;
    check_ = std::move(check);
}

void GridModel::reload() {
    // Nothing happens between the two calls because the grid has already changed; the pair makes
    // the views ask for everything again.
    beginResetModel();
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent has no rows. A grid of 10 rows with one fixed
    // shows 9.
    return parent.isValid() ? 0 : grid_->rowCount() - fixedRows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_->colCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    // The edit role returns the same text, so an editor opens with the cell's present content.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return toQt(grid_->cell(index.column(), gridRow(index)));
    if (role == Qt::BackgroundRole && index.column() < fixedCols_) return QBrush(QColor(0xf0, 0xf0, 0xf0));
    return QVariant();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Horizontal)
        return fixedRows_ > 0 ? toQt(grid_->cell(section, 0)) : QVariant(QString::number(section));
    return QString::number(section + fixedRows_);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == editableCol_) f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() != editableCol_) return false;
    const std::string text = value.toString().toLatin1().toStdString();
    // A refused text returns false and leaves the old one in place. An empty check accepts
    // everything.
    if (check_ && !check_(text)) return false;
    grid_->setCell(index.column(), gridRow(index), text);
    emit dataChanged(index, index);
    return true;
}
