#pragma once
// Small controls the forms need beyond the stock widgets: a flat speed button that reports which mouse
// button went down, an up-down pair bound to an edit, and a picture that can be clicked.
#include <QLabel>
#include <QToolButton>
#include <QWidget>

class QLineEdit;

class GelSpeedButton : public QToolButton {
    Q_OBJECT
  public:
    explicit GelSpeedButton(const QString& name, const QString& caption = QString(),
                            QWidget* parent = nullptr);
  signals:
    void mouseDown(Qt::MouseButton button);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// Up and down arrows that step the number in their edit between lo and hi, without wrapping.
class GelUpDown : public QWidget {
    Q_OBJECT
  public:
    GelUpDown(const QString& name, QLineEdit* buddy, int lo, int hi, QWidget* parent = nullptr);
    // The edit's number held to the range (0 when it is no number).
    int position() const;
    void setPosition(int v);
    void step(int delta);

  private:
    QLineEdit* buddy_;
    int lo_, hi_;
};

class GelClickLabel : public QLabel {
    Q_OBJECT
  public:
    explicit GelClickLabel(const QString& name, QWidget* parent = nullptr);
  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// A bold caption in the form's navy, named when a name is given.
QLabel* gelCaption(const QString& text, QWidget* parent, const char* name = nullptr);
// The "..." button beside a field that opens the field's pick list.
GelSpeedButton* gelPickButton(const QString& name, const QString& hint, QWidget* parent);
