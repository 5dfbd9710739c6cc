#pragma once

// Waiting, inside an asynchronous body, for the media framework's completion
// handlers: the task suspends (no thread blocks) and resumes on its own
// executor once the handler has run, whichever thread the framework called
// it on.
//
// Contract: `awaitLoad` starts a load with a handler and answers its value,
// or throws the load's error unchanged. `awaitExport` starts an export
// session and resumes when its completion handler has run.
// Threads: called from a task on the shared executor.

#include <asio/async_result.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "appframework/Task.h"
#include "foundation/NSError.h"
#include "media/AVAssetExportSession.h"
#include "media/AVAssetTrack.h"

namespace quorin::videoeditor {

// Starts a load when given its completion handler.
template <class T>
using LoadStart = std::function<void(media::LoadHandler<T>)>;

// `start` is taken by reference and must be a named object: GCC 12 destroys
// temporaries of a co_await expression twice.
template <class T>
appframework::Task<T> awaitLoad(const LoadStart<T>& start) {
  auto executor = co_await asio::this_coro::executor;
  auto [value, error] = co_await asio::async_initiate<const asio::use_awaitable_t<>,
                                                      void(T, std::optional<foundation::NSError>)>(
      [&start, executor](auto handler) {
        auto waiting = std::make_shared<decltype(handler)>(std::move(handler));
        start([waiting, executor](T loaded, std::optional<foundation::NSError> failure) {
          asio::post(executor, [waiting, loaded = std::move(loaded), failure = std::move(failure)]() mutable {
            std::move (*waiting)(std::move(loaded), std::move(failure));
          });
        });
      },
      asio::use_awaitable);
  if (error) throw *error;
  co_return value;
}

inline appframework::Task<void> awaitExport(const std::shared_ptr<media::AVAssetExportSession>& session) {
  auto executor = co_await asio::this_coro::executor;
  co_await asio::async_initiate<const asio::use_awaitable_t<>, void()>(
      [&session, executor](auto handler) {
        auto waiting = std::make_shared<decltype(handler)>(std::move(handler));
        session->exportAsynchronouslyWithCompletionHandler(
            [waiting, executor] { asio::post(executor, [waiting]() mutable { std::move (*waiting)(); }); });
      },
      asio::use_awaitable);
}

}  // namespace quorin::videoeditor
