/*
 * Declares only static operations, so the class keeps no state between calls. Each one hands back
 * the SRequest it made as a shared pointer and passes the caller's Success and Failure callbacks
 * on to it. The overloads differ only in which of method, params and addPublicParams the caller
 * gives. They come in two families: one where the address is built from a path, and one where it
 * is a complete URL. The two buildRequest operations return the request unstarted, so the caller
 * decides when to send it.
 */
#pragma once
// The factory of publisher API requests: builds the URL "<API base><short name>/<path>/<platform
// key>" (path form) or takes a full URL, merges the common device and app parameters into the
// caller's, and starts one SRequest, which it returns. Every operation raises the exception
// "request" when no platform plug-in is loaded.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "publisher-sdk/SRequest.h"

// Every operation is static; there is nothing to construct or keep between requests.
class SHttpUtils {
 public:
  // POST, common parameters added.
  static std::shared_ptr<SRequest> requestWithPath(const std::string& path, const foundation::Value& params,
                                                   SRequest::Success success, SRequest::Failure failure);
  // The full-URL counterpart of requestWithPath: url is used whole and no address is built from
  // the API base.
  static std::shared_ptr<SRequest> requestWithURL(const std::string& url, const foundation::Value& params,
                                                  SRequest::Success success, SRequest::Failure failure);

  // Path form with a method and no parameters of the caller's own.
  static std::shared_ptr<SRequest> requestWithHttpMethodPathSuccessFailure(std::uint64_t method,
                                                                           const std::string& path,
                                                                           SRequest::Success success,
                                                                           SRequest::Failure failure);
  // As above, with addPublicParams choosing whether the common device and app parameters are
  // merged into the request at all.
  static std::shared_ptr<SRequest> requestWithHttpMethodPathSuccessFailureAddPublicParams(
      std::uint64_t method, const std::string& path, SRequest::Success success, SRequest::Failure failure,
      bool addPublicParams);
  // Path form with method and caller parameters; the caller cannot turn off the merging of common
  // parameters here.
  static std::shared_ptr<SRequest> requestWithHttpMethodPathParamsSuccessFailure(std::uint64_t method,
                                                                                 const std::string& path,
                                                                                 const foundation::Value& params,
                                                                                 SRequest::Success success,
                                                                                 SRequest::Failure failure);
  // The fullest path-form overload: method, caller parameters and the choice of merging the common
  // ones.
  static std::shared_ptr<SRequest> requestWithHttpMethodPathParamsSuccessFailureAddPublicParams(
      std::uint64_t method, const std::string& path, const foundation::Value& params, SRequest::Success success,
      SRequest::Failure failure, bool addPublicParams);

  // Full-URL form with a method and no parameters of the caller's own.
  static std::shared_ptr<SRequest> requestWithHttpMethodURLSuccessFailure(std::uint64_t method,
                                                                          const std::string& url,
                                                                          SRequest::Success success,
                                                                          SRequest::Failure failure);
  // Full-URL form without caller parameters, with the choice of merging the common ones.
  static std::shared_ptr<SRequest> requestWithHttpMethodURLSuccessFailureAddPublicParams(
      std::uint64_t method, const std::string& url, SRequest::Success success, SRequest::Failure failure,
      bool addPublicParams);
  // Full-URL form with method and caller parameters; no flag for the common ones.
  static std::shared_ptr<SRequest> requestWithHttpMethodURLParamsSuccessFailure(std::uint64_t method,
                                                                                const std::string& url,
                                                                                const foundation::Value& params,
                                                                                SRequest::Success success,
                                                                                SRequest::Failure failure);
  // The operation every other one ends in.
  static std::shared_ptr<SRequest> requestWithHttpMethodURLParamsSuccessFailureAddPublicParams(
      std::uint64_t method, const std::string& url, const foundation::Value& params, SRequest::Success success,
      SRequest::Failure failure, bool addPublicParams);
  // The same request built (URL of the path form, common parameters merged) and not started.
  static std::shared_ptr<SRequest> buildRequestWithPath(std::uint64_t method, const std::string& path,
                                                        const foundation::Value& params, SRequest::Success success,
                                                        SRequest::Failure failure, bool addPublicParams);
  // The full-URL counterpart of buildRequestWithPath: url taken as given, the request returned
  // without being started.
  static std::shared_ptr<SRequest> buildRequestWithURL(std::uint64_t method, const std::string& url,
                                                       const foundation::Value& params, SRequest::Success success,
                                                       SRequest::Failure failure, bool addPublicParams);
};
