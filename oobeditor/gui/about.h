#pragma once
// The about box and the splash picture shown while the program starts.
#include <QDialog>
#include <QTimer>
#include <QWidget>

class GelClickLabel;
class QLabel;
class QPushButton;
struct GelvornState;

class TmyAboutBox : public QDialog {
    Q_OBJECT
  public:
    TmyAboutBox(GelvornState& state, QWidget* parent = nullptr);
    void Label4Click();
    void Label5Click();
    QLabel* Version = nullptr;
    GelClickLabel *Label4 = nullptr, *Label5 = nullptr;
    QPushButton* SpeedButton1 = nullptr;

  private:
    GelvornState& state_;
};

// Borderless, 640 x 480, centred; it stays until its timer ends, a key is released or a mouse button
// is pressed on it.
class TSplash : public QWidget {
    Q_OBJECT
  public:
    // picturePath: the JPEG picture ("" or a missing file draws the title instead).
    TSplash(const QString& picturePath, int timeoutMs);
    bool timerEnabled() const { return Timer1.isActive(); }
    QTimer Timer1;
    QLabel* Image1 = nullptr;

  protected:
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

// The splash picture's file name, looked up in the program's folder.
inline constexpr const char* kSplashFileName = "GelvornSplash.jpg";
