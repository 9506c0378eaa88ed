#pragma once
#include <QDialog>

class QLabel;

// "83 - Backup": saves the main tables as data files, packs them and
// copies the archive to the backup folder.
class Tfrm_backup : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_backup(QWidget* dono = nullptr);
    ~Tfrm_backup() override;

    void Button1Click();

private:
    QLabel* Status = nullptr;
};
