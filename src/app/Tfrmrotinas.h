#pragma once
#include <QWidget>

// Hidden window that holds what the shared routines use between calls
// (working data and the dot-matrix page job). It is never shown.
class Tfrmrotinas : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmrotinas(QWidget* pai = nullptr);
};
