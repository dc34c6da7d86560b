#pragma once
// Hints (tooltips) as the settings file says: switched off entirely, or shown after a pause.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QWidget;

class GelvornHints : public QObject {
    Q_OBJECT
  public:
    explicit GelvornHints(QObject* parent = nullptr);
    // Installs the filter on the application.
    void install();
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void setPauseMs(int ms) { pauseMs_ = ms < 0 ? 0 : ms; }
    int pauseMs() const { return pauseMs_; }
    // A widget whose hints show whatever the application's setting (the paste dialog's buttons).
    static void setAlwaysHint(QWidget* w);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showPending();
    bool enabled_ = true;
    int pauseMs_ = 3000;
    QTimer timer_;
    QPointer<QWidget> pending_;
    QPoint pendingPos_;
    bool showing_ = false;
};

// The program's hint setting (null before the main form made it).
GelvornHints* gelvornHints();
