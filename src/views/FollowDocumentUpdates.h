#pragma once

#include "domaindata/CKestravaDoc.h"
#include "domaindata/ViewUpdateHint.h"

#include <QPointer>

/// Makes `view` follow the updates of `document` instead of the one in
/// `member` (null stops following): each update reaches the view's
/// `OnUpdate(hint, number)`.
template <typename View>
void FollowDocumentUpdates(View* view, QPointer<CKestravaDoc>& member, CKestravaDoc* document)
{
    if (member)
        QObject::disconnect(member, nullptr, view, nullptr);
    member = document;
    if (document)
        QObject::connect(
            document, &CTarnwickDoc::viewsUpdated, view,
            [view](ViewUpdateHint hint, qint64 number) { view->OnUpdate(hint, number); });
}
