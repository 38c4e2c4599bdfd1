#pragma once
#include "ExternalDrag.h"

namespace ui {

// QDrag with a text/uri-list, copy as the only action.
class QtExternalDrag : public ExternalDrag {
public:
    void dragFiles(Control& source, const QList<QUrl>& files) override;
};

}  // namespace ui
