#pragma once
// The main window's nodes as a user reaches them, for the window's tests
// and benches: a drive's node, and a folder's child once the folder is
// expanded.
#include "app/main/form1/Form1.h"
#include "app/main/logic/DriveNode.h"

namespace testkit {

inline ui::Node driveNode(const Form1& form, QChar letter) { return driveNodeOf(form.TreeView1.Nodes, letter); }

// The child of node named text, after expanding node.
inline ui::Node childNamed(Form1& form, const ui::Node& node, const QString& text)
{
    if (node.Children() > 0)
        form.TreeView1_Expand(node);
    for (ui::Node c = node.Child(); c; c = c.Next())
        if (c.Text() == text)
            return c;
    return {};
}

}  // namespace testkit
