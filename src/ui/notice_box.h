#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

namespace orvenda {

// An error box that neither blocks nor piles up: Show returns at once, and while the box is
// open a new message replaces its text instead of opening another. The error icon and a single
// OK button; modal for its window, which owns it.
class NoticeBox {
public:
    NoticeBox(QWidget* owner, QString caption);
    ~NoticeBox();
    NoticeBox(const NoticeBox&) = delete;
    NoticeBox& operator=(const NoticeBox&) = delete;

    void Show(const QString& text);
    // The box while it is open, else null.
    QMessageBox* OpenBox() const;

private:
    QPointer<QWidget> owner_;
    QString caption_;
    QPointer<QMessageBox> box_;
};

} // namespace orvenda
