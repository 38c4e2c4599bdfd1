// Resets of the drag state.
#include "Form1.h"

void Form1::DragStockClear()
{
    state.FileListActive = false;
    state.TreeView1Active = false;
    state.TreeView2Active = false;
    state.FileListItemArmed = false;
    // Tested before the flag is cleared below; in the other order the button would keep its
    // full-stock picture. Image1 holds the empty look.
    if (state.DragStocked)
        DragStock.setPicture(Image1.Picture());
    state.DragStocked = false;
    state.MoveMode = false;
    OverwriteAllFolders = false;
    RefreshRequest = false;
    state.ViewAffected = false;
    state.CancelRequested = false;
    state.RefreshAfterCancel = false;
    state.SkipAllAnswered = false;
}

// Clears the same flags as DragStockClear except DragStocked, and leaves the button's picture
// alone, so that the two still agree.
void Form1::DragStockClear2()
{
    state.FileListActive = false;
    state.TreeView1Active = false;
    state.TreeView2Active = false;
    state.FileListItemArmed = false;
    state.MoveMode = false;
    OverwriteAllFolders = false;
    state.ViewAffected = false;
    RefreshRequest = false;
    state.CancelRequested = false;
    state.RefreshAfterCancel = false;
    state.SkipAllAnswered = false;
}
