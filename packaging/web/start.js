// Keeps the site's files for use offline after the first visit, and lets it be installed.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => navigator.serviceWorker.register('sw.js'));
}
