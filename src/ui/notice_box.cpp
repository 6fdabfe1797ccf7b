/*
 * Keeps at most one message box, reusing it while visible and building a new one after it was
 * closed.
 */
#include "ui/notice_box.h"

namespace orvenda {

NoticeBox::NoticeBox(QWidget* owner, QString caption)
    : owner_(owner), caption_(std::move(caption)) {}

NoticeBox::~NoticeBox() {
    // The QPointer is null if the owner has already deleted the box, and deleting null does
    // nothing.
    delete box_.data();
}

QMessageBox* NoticeBox::OpenBox() const {
    return box_ && box_->isVisible() ? box_.data() : nullptr;
}

void NoticeBox::Show(const QString& text) {
    if (!OpenBox()) {
        delete box_.data(); // closed, and not yet deleted
        box_ =
            new QMessageBox(QMessageBox::Critical, caption_, text, QMessageBox::Ok, owner_.data());
        // Deletion waits for the event loop, so box_ can still point to a closed box when Show
        // runs again.
        QObject::connect(box_, &QDialog::finished, box_, &QObject::deleteLater);
        if (owner_)
            box_->setWindowModality(Qt::WindowModal);
    } else {
        box_->setText(text);
    }
    box_->show();
    box_->raise();
}

} // namespace orvenda
