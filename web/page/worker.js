// The page's conversions off its main thread, so that it stays responsive
// while a large backup is read and converted.
'use strict';
importScripts('pimconv.js', 'engine.js');

const engine = PimconvEngine.create((message, transfer) => postMessage(message, transfer || []));
onmessage = (event) => engine.handle(event.data);
