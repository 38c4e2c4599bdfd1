#pragma once
// An image list: pictures by 1-based index or key, for the icons of trees,
// lists and tool bars. Not shown itself.
#include "FormMember.h"
#include "Picture.h"

#include <QIcon>
#include <QString>
#include <vector>

namespace ui {

class ImageList : public FormMember {
public:
    ImageList(Form* form, QString name);

    // ListImages.Add: at 1-based index (0 appends); returns the index.
    int Add(const Picture& picture, const QString& key = QString(), int index = 0);
    int Count() const;
    // A null picture when the index or key names none.
    Picture Item(int index) const;
    Picture Item(const QString& key) const;
    int indexOfKey(const QString& key) const;   // 0 when none
    void Remove(int index);
    void Clear();
    int ImageWidth() const { return width_; }
    int ImageHeight() const { return height_; }
    void setImageSize(int width, int height);

    // Icons for the views; a null icon for index 0 or one out of range.
    QIcon icon(int index) const;

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    struct Entry {
        QString key;
        Picture picture;
        QIcon icon;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> design_;
    int width_ = 16, height_ = 16;
};

}  // namespace ui
