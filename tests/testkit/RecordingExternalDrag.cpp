/*
 * Swaps the recorder in on construction and hands back what it replaced on destruction, so
 * recorders must nest.
 */
#include "tests/testkit/RecordingExternalDrag.h"

namespace testkit {

RecordingExternalDrag::RecordingExternalDrag() { previous_ = ui::setExternalDrag(this); }
RecordingExternalDrag::~RecordingExternalDrag() { ui::setExternalDrag(previous_); }

}  // namespace testkit
