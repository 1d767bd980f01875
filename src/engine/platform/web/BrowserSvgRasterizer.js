// The page's half of BrowserSvgRasterizer: the browser decodes each picture's SVG (an image from a Blob URL
// of its bytes), draws it scaled and shifted onto a canvas of the picture's pixel size and reads the pixels
// back into the program's memory as premultiplied native-endian 0xAARRGGBB words, as librsvg leaves them;
// the program then straightens and bleeds them. A few pictures are decoded at once, in the order they were
// handed over, and the decoded ones are drawn at the page's animation frames, a few milliseconds' worth in
// each, so that the game's own frames go on between.
mergeInto(LibraryManager.library, {
  $TnPictures: {
    queue: [],    // pictures handed over and not begun, oldest first
    active: 0,    // pictures being decoded
    drawers: 3,
    batches: {},  // by id: {finished: [[number, failed]...], errors: {number: text}, active, forgotten}
    canvases: [], // canvases no picture is drawn on now, for the next
    decoded: [],  // pictures decoded and not drawn yet: [job, url, image, error]
    drawing: false, // an animation frame is asked for to draw them
    // How long the drawing may take in one animation frame; at least one picture is drawn in each.
    budgetMs: 10,

    batch: function(id) {
      var b = TnPictures.batches[id];
      if (!b) {
        b = TnPictures.batches[id] = {finished: [], errors: {}, active: 0, forgotten: false};
      }
      return b;
    },

    canvas: function(width, height) {
      var canvas = TnPictures.canvases.pop();
      if (!canvas) {
        canvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(width, height)
                                                        : document.createElement('canvas');
      }
      // A new size also clears it.
      canvas.width = width;
      canvas.height = height;
      return canvas;
    },

    pump: function() {
      while (TnPictures.active < TnPictures.drawers && TnPictures.queue.length > 0) {
        var job = TnPictures.queue.shift();
        TnPictures.active++;
        job.record.active++;
        TnPictures.start(job);
      }
    },

    start: function(job) {
      // The bytes are copied out now: the program's memory may move when it grows.
      var bytes = HEAPU8.slice(job.svg, job.svg + job.svgLength);
      var url = URL.createObjectURL(new Blob([bytes], {type: 'image/svg+xml'}));
      var image = new Image();
      image.src = url;
      image.decode().then(function() {
        TnPictures.decodedOne([job, url, image, null]);
      }, function(error) {
        TnPictures.decodedOne([job, url, null, 'the picture cannot be decoded: ' + TnPictures.reason(error)]);
      });
    },

    decodedOne: function(picture) {
      TnPictures.decoded.push(picture);
      if (!TnPictures.drawing) {
        TnPictures.drawing = true;
        requestAnimationFrame(TnPictures.drawDecoded);
      }
    },

    drawDecoded: function() {
      TnPictures.drawing = false;
      var start = performance.now();
      do {
        var picture = TnPictures.decoded.shift();
        TnPictures.end(picture[0], picture[1], picture[2], picture[3]);
      } while (TnPictures.decoded.length > 0 && performance.now() - start < TnPictures.budgetMs);
      if (TnPictures.decoded.length > 0) {
        TnPictures.drawing = true;
        requestAnimationFrame(TnPictures.drawDecoded);
      }
    },

    reason: function(error) {
      return error && error.message ? error.message : String(error);
    },

    end: function(job, url, image, error) {
      URL.revokeObjectURL(url);
      TnPictures.active--;
      var b = job.record;
      b.active--;
      if (b.forgotten) {
        if (b.active === 0) {
          delete TnPictures.batches[job.batch];
        }
      } else {
        if (!error && job.width > 0 && job.height > 0) {
          try {
            TnPictures.drawInto(job, image);
            _tn_pictures_straighten(job.pixels, job.width, job.height, job.pitch, job.layout);
          } catch (e) {
            error = 'the picture cannot be drawn: ' + TnPictures.reason(e);
          }
        }
        if (error) {
          b.errors[job.number] = error;
        }
        b.finished.push([job.number, error ? 1 : 0]);
      }
      TnPictures.pump();
    },

    drawInto: function(job, image) {
      var canvas = TnPictures.canvas(job.width, job.height);
      var context = canvas.getContext('2d', {willReadFrequently: true});
      context.drawImage(image, job.offsetX, job.offsetY, job.docWidth * job.scale, job.docHeight * job.scale);
      var rgba = context.getImageData(0, 0, job.width, job.height).data;
      TnPictures.canvases.push(canvas);
      // Straight RGBA bytes to premultiplied 0xAARRGGBB words, rounded as cairo rounds (a × c ÷ 255).
      var aligned = job.pixels % 4 === 0 && job.pitch % 4 === 0;
      var i = 0;
      for (var y = 0; y < job.height; y++) {
        var row = job.pixels + y * job.pitch;
        for (var x = 0; x < job.width; x++, i += 4) {
          var a = rgba[i + 3];
          var r = 0, g = 0, b = 0;
          if (a === 255) {
            r = rgba[i];
            g = rgba[i + 1];
            b = rgba[i + 2];
          } else if (a !== 0) {
            var t = rgba[i] * a + 128;
            r = ((t >> 8) + t) >> 8;
            t = rgba[i + 1] * a + 128;
            g = ((t >> 8) + t) >> 8;
            t = rgba[i + 2] * a + 128;
            b = ((t >> 8) + t) >> 8;
          }
          if (aligned) {
            HEAPU32[(row >> 2) + x] = ((a << 24) | (r << 16) | (g << 8) | b) >>> 0;
          } else {
            var at = row + 4 * x;
            HEAPU8[at] = b;
            HEAPU8[at + 1] = g;
            HEAPU8[at + 2] = r;
            HEAPU8[at + 3] = a;
          }
        }
      }
    },
  },

  tn_pictures_draw__deps: ['$TnPictures', 'tn_pictures_straighten'],
  tn_pictures_draw: function(batch, number, svg, svgLength, docWidth, docHeight, scale, offsetX, offsetY,
                             pixels, width, height, pitch, layout, drawers) {
    TnPictures.drawers = drawers;
    TnPictures.queue.push({
      batch: batch, record: TnPictures.batch(batch), number: number, svg: svg, svgLength: svgLength,
      docWidth: docWidth, docHeight: docHeight, scale: scale, offsetX: offsetX, offsetY: offsetY,
      pixels: pixels, width: width, height: height, pitch: pitch, layout: layout,
    });
    TnPictures.pump();
  },

  tn_pictures_waiting__deps: ['$TnPictures'],
  tn_pictures_waiting: function(batch) {
    var n = 0;
    for (var i = 0; i < TnPictures.queue.length; i++) {
      if (TnPictures.queue[i].batch === batch) {
        n++;
      }
    }
    return n;
  },

  tn_pictures_take_finished__deps: ['$TnPictures'],
  tn_pictures_take_finished: function(batch, numbers, failed, most) {
    var b = TnPictures.batch(batch);
    var n = Math.min(most, b.finished.length);
    for (var i = 0; i < n; i++) {
      HEAP32[(numbers >> 2) + i] = b.finished[i][0];
      HEAP32[(failed >> 2) + i] = b.finished[i][1];
    }
    b.finished.splice(0, n);
    return n;
  },

  tn_pictures_error__deps: ['$TnPictures'],
  tn_pictures_error: function(batch, number, text, size) {
    var b = TnPictures.batch(batch);
    stringToUTF8(b.errors[number] || '', text, size);
    delete b.errors[number];
  },

  tn_pictures_forget__deps: ['$TnPictures'],
  tn_pictures_forget: function(batch) {
    var b = TnPictures.batch(batch);
    b.forgotten = true;
    TnPictures.queue = TnPictures.queue.filter(function(job) { return job.batch !== batch; });
    // Its pictures still being decoded end without writing anything, the last of them letting it go.
    if (b.active === 0) {
      delete TnPictures.batches[batch];
    }
  },
});
