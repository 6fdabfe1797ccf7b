#include "controls/link_picture.h"

#include <QMouseEvent>

namespace orvenda {

void LinkPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
}

} // namespace orvenda
