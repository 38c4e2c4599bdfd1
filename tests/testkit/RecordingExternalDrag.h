#pragma once
// Records the program's drags of files to other programs instead of
// starting them.
#include "platform/ui/ExternalDrag.h"

#include <vector>

namespace testkit {

class RecordingExternalDrag : public ui::ExternalDrag {
public:
    struct Drag {
        ui::Control* source = nullptr;
        QList<QUrl> files;
    };

    RecordingExternalDrag();    // installs itself
    ~RecordingExternalDrag() override;
    RecordingExternalDrag(const RecordingExternalDrag&) = delete;
    RecordingExternalDrag& operator=(const RecordingExternalDrag&) = delete;

    void dragFiles(ui::Control& source, const QList<QUrl>& files) override { drags_.push_back({&source, files}); }
    const std::vector<Drag>& drags() const { return drags_; }

private:
    std::vector<Drag> drags_;
    ui::ExternalDrag* previous_ = nullptr;
};

}  // namespace testkit
