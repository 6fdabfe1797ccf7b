#pragma once

#include <QLabel>

namespace orvenda {

// A picture that acts on a left click, or on Space or Enter while it has the focus (the home
// page and Like links).
class LinkPicture : public QLabel {
    Q_OBJECT
public:
    explicit LinkPicture(QWidget* parent = nullptr);
Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvenda
