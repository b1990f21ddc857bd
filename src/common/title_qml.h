#pragma once

// The title record as the screens see it: the state classes hand it to QML as
// a value (heroVideo, videoDetail), whose fields QML reads by name. Declared
// here, in the QML module, because the record itself lives in the core
// library, which has no QML.

#include <QtQml/qqml.h>

#include "title.h"

struct TitleForeign {
    Q_GADGET
    QML_FOREIGN(Title)
    QML_VALUE_TYPE(title)
};
