#pragma once

#include <QLabel>

namespace orvenda {

// A picture that acts on a left click (the home page and Like links).
class LinkPicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace orvenda
