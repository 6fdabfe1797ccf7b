#pragma once

#include <QPixmap>
#include <QWidget>

namespace orvenda {

// A slot's picture in the preview: whatever it holds, stretched to its box, with the focus
// frame while it has the focus (it opens the webcam menu, also from the keyboard).
class SlotPicture : public QWidget {
    Q_OBJECT
public:
    explicit SlotPicture(QWidget* parent) : QWidget(parent) {}
    const QPixmap& Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

} // namespace orvenda
