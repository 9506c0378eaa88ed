#pragma once
#include <QWidget>

// The splash window shown while the program starts.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* pai = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
};
