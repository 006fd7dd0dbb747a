/*
 * Builds the text of an alert, with the heading on the first line and the name and reason on the
 * next. The version that takes a status turns it into words and passes them on to the version that
 * takes text.
 */
#include "storage/FailureText.h"

#include "storage/private/ErrnoStatus.h"

#include <cstring>

BString FailureText(const char* heading, const char* path, const char* reason) {
  BString text(heading);
  text << "\n";
  if (path != nullptr && path[0] != '\0') {
    const char* slash = std::strrchr(path, '/');
    // "/home/a/list.rules" is shown as "list.rules: ", while a path that ends in a slash, such as
    // "/home/a/", is shown whole.
    text << (slash != nullptr && slash[1] != '\0' ? slash + 1 : path) << ": ";
  }
  return text << reason;
}

BString FailureText(const char* heading, const char* path, status_t status) {
  // The kit refuses pipes, devices and folders opened as documents with
  // this status.
  if (status == B_NOT_ALLOWED) return FailureText(heading, path, "It is not a regular file.");
  const int error = storage_private::ErrnoForStatus(status);
  BString reason;
  if (error != 0)
    reason << std::strerror(error) << ".";
  else
    reason << "Error " << status << ".";
  return FailureText(heading, path, reason.String());
}
