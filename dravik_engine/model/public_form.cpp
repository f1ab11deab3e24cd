/*
 * Keeps one flag per thread, which each scope object raises and then puts back as it found it, so
 * scopes can nest.
 */
#include "model/public_form.h"

namespace dravik {

namespace {
thread_local bool publicFormOpen = false;
}  // namespace

PublicFormReading::PublicFormReading() : previous_(publicFormOpen) { publicFormOpen = true; }
PublicFormReading::~PublicFormReading() { publicFormOpen = previous_; }

bool readingPublicForm() { return publicFormOpen; }

}  // namespace dravik
