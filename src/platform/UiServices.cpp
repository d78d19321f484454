#include "UiServices.h"

#include "QtUiServices.h"

namespace {
UiServices* g_installed = nullptr;
}

// Keeps one installed override pointer and falls back to a QtUiServices built on first use.
UiServices& UiServices::instance()
{
    static QtUiServices qtServices;
    return g_installed ? *g_installed : qtServices;
}

UiServices* UiServices::setInstance(UiServices* services)
{
    UiServices* previous = g_installed;
    g_installed = services;
    return previous;
}
