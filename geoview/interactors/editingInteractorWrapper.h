#pragma once
// How the geographic view offers the host's editing interactors: a wrapper plug-in with a name
// and a description of its own, compatible with the geographic view only, that forwards
// everything else to one instance of the host interactor it wraps.
//
// The wrapped instance is asked from the host's plug-in registry at the first call that needs
// it, kept for the wrapper's life and deleted with it; each wrapper has its own. When the host
// has no interactor of the wrapped name, the wrapper is not compatible with any view and every
// forwarded operation answers a harmless default (null widget, action and view, priority 0,
// default cursor, empty group; the other calls do nothing); the lookup is tried again at the
// next call.
//
// The wrappers are alike but for their names, so one definition makes them all:
//   GEOVIEW_EDITING_INTERACTOR_WRAPPER(Class, "plug-in name", "description", "wrapped host name");
// Each class derives from orv::Interactor directly.

#include <QCursor>
#include <string>

#include "geoview/interactors/interactorIdentity.h"
#include "orvel/gui/Interactor.h"

namespace orv {
class PluginContext;
}

namespace detail {
// A new host interactor of that plug-in name (the caller owns it), or null when there is none.
orv::Interactor* createHostInteractor(const char* name);
}  // namespace detail

#define GEOVIEW_EDITING_INTERACTOR_WRAPPER(Class, pluginName, description, wrappedName)                          \
  class Class : public orv::Interactor {                                                                        \
   public:                                                                                                      \
    explicit Class(const orv::PluginContext* = nullptr) {}                                                      \
    ~Class() override { delete component; }                                                                     \
                                                                                                                \
    bool isCompatible(const std::string& viewName) const override {                                             \
      return isGeoViewName(viewName) && getComponent() != nullptr;                                              \
    }                                                                                                           \
    QWidget* configurationWidget() const override {                                                             \
      return getComponent() ? component->configurationWidget() : nullptr;                                       \
    }                                                                                                           \
    unsigned int priority() const override { return getComponent() ? component->priority() : 0u; }              \
    QAction* action() const override { return getComponent() ? component->action() : nullptr; }                \
    orv::View* view() const override { return getComponent() ? component->view() : nullptr; }                  \
    QCursor cursor() const override { return getComponent() ? component->cursor() : QCursor(); }                \
    void construct() override {                                                                                 \
      if (getComponent()) component->construct();                                                               \
    }                                                                                                           \
    void setView(orv::View* v) override {                                                                       \
      if (getComponent()) component->setView(v);                                                                \
    }                                                                                                           \
    void install(QObject* target) override {                                                                    \
      if (getComponent()) component->install(target);                                                           \
    }                                                                                                           \
    void uninstall() override {                                                                                 \
      if (getComponent()) component->uninstall();                                                               \
    }                                                                                                           \
    void undoIsDone() override {                                                                                \
      if (getComponent()) component->undoIsDone();                                                              \
    }                                                                                                           \
                                                                                                                \
    std::string name() const override { return pluginName; }                                                    \
    std::string author() const override { return geoViewInteractorsAuthor(); }                                 \
    std::string date() const override { return "02/04/09"; }                                                    \
    std::string info() const override { return description; }                                                  \
    std::string release() const override { return "1.0"; }                                                      \
    std::string orvelRelease() const override { return "4.0.0"; }                                               \
    std::string group() const override { return getComponent() ? component->group() : std::string(); }         \
                                                                                                                \
    /* The wrapped host interactor; null while the host has none of that name. */                              \
    orv::Interactor* getComponent() const {                                                                     \
      if (!component) component = detail::createHostInteractor(wrappedName);                                    \
      return component;                                                                                         \
    }                                                                                                           \
    static std::string wrappedInteractorName() { return wrappedName; }                                          \
                                                                                                                \
   private:                                                                                                     \
    mutable orv::Interactor* component = nullptr;                                                               \
  }
