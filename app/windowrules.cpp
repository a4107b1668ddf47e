/*
 * Computes the wizard's button states and page as a pure function of the current state and an
 * event, touching no widget.
 */
#include "app/windowrules.h"

namespace WindowRules {

Navigation navigate(const Navigation &now, NavigationEvent event)
{
    // Starting from a copy keeps the fields an event leaves alone. From the defaults, ShowReview
    // opens review beside settings; StartJob then closes both and opens copy; AbortConfirmed swaps
    // copy for report, with settings still closed.
    Navigation next = now;
    switch (event) {
    case NavigationEvent::Reset:
    case NavigationEvent::NewJob:
        next = Navigation{};
        break;
    case NavigationEvent::ShowReview:
        next.review = true;
        next.page = Page::Review;
        break;
    case NavigationEvent::StartJob:
        next.settings = false;
        next.review = false;
        next.copy = true;
        next.page = Page::Copy;
        break;
    case NavigationEvent::AbortConfirmed:
        next.copy = false;
        next.report = true;
        next.page = Page::Report;
        break;
    case NavigationEvent::JobFinished:
        next = Navigation{false, false, false, true, Page::Report};
        break;
    case NavigationEvent::Restart:
        next.settings = true;
        next.review = true;
        next.report = false;
        next.page = Page::Source;
        break;
    }
    return next;
}

bool newAndOpenEnabled(int innerPageIndex)
{
    return innerPageIndex != static_cast<int>(Page::Copy);
}

} // namespace WindowRules
