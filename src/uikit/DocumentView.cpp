/*
 * Gives the abstract view base its virtual destructor, defined out of line.
 */
#include "uikit/DocumentView.h"

DocumentView::~DocumentView() = default;
