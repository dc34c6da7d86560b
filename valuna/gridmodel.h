#pragma once
// A table model over one of the cost model's text grids, the way a string grid shows it: an optional
// fixed first row becomes the column headings and the fixed columns are shaded. One column may be
// editable; what it accepts is checked before it reaches the grid.
#include <QAbstractTableModel>
#include <functional>
#include <string>

#include "costcalc/grid.h"

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using Check = std::function<bool(const std::string&)>;
    GridModel(costcalc::TextGrid* grid, int fixedRows, int fixedCols, QObject* parent = nullptr);
    void setEditableColumn(int col, Check check);
    // The grid changed under the model.
    void reload();
    // The cell of the grid behind a view index.
    int gridRow(const QModelIndex& index) const { return index.row() + fixedRows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  private:
    costcalc::TextGrid* grid_;
    int fixedRows_;
    int fixedCols_;
    int editableCol_ = -1;
    Check check_;
};
