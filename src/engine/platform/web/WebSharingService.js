// The page's half of WebSharingService.cpp (an Emscripten --js-library): the shared picture offered to the
// browser's share sheet with the message where the browser can share files, and otherwise downloaded.
var TumbloqShareLibrary = {
    $TumbloqShare : {
        // The line being handed to the game's log.
        answer : '',

        tell : function(diagnostic, line) {
            TumbloqShare.answer = line;
            _tn_share_answered(diagnostic ? 1 : 0, lengthBytesUTF8(line));
        },

        download : function(file) {
            var url = URL.createObjectURL(file);
            var link = document.createElement('a');
            link.href = url;
            link.download = file.name;
            link.hidden = true;
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        },

        describe : function(error) {
            if (!error)
                return 'the browser gave no reason';
            if (error.name)
                return error.name + (error.message ? ': ' + error.message : '');
            return String(error);
        },

        // 1 when the share sheet was asked, 0 when the picture was downloaded. The share sheet's answer comes
        // later: shared, closed by the player, or failed (then the picture is downloaded instead).
        share : function(file, title, text) {
            var data = {files : [ file ], title : title, text : text};
            var canShare = false;
            try {
                canShare = typeof navigator.share === 'function' &&
                           typeof navigator.canShare === 'function' && navigator.canShare(data);
            } catch (e) {
                canShare = false;
            }
            if (!canShare) {
                TumbloqShare.download(file);
                return 0;
            }
            var asked;
            try {
                asked = navigator.share(data);
            } catch (e) {
                asked = Promise.reject(e);
            }
            Promise.resolve(asked).then(
                function() { TumbloqShare.tell(false, 'share: the share sheet shared ' + file.name); },
                function(error) {
                    if (error && error.name === 'AbortError') {
                        TumbloqShare.tell(false, 'share: the share sheet was closed without sharing');
                        return;
                    }
                    TumbloqShare.download(file);
                    TumbloqShare.tell(true, 'share: the share sheet failed (' + TumbloqShare.describe(error) +
                                                '); the picture is downloaded as ' + file.name);
                });
            return 1;
        },
    },

    tn_share_picture__deps : [ '$TumbloqShare' ],
    tn_share_picture : function(png, size, name, title, text) {
        var file = new File([ HEAPU8.slice(png, png + size) ], UTF8ToString(name), {type : 'image/png'});
        return TumbloqShare.share(file, UTF8ToString(title), UTF8ToString(text));
    },
    tn_share_answer_copy__deps : [ '$TumbloqShare' ],
    tn_share_answer_copy : function(buffer, size) { stringToUTF8(TumbloqShare.answer, buffer, size); },
};

mergeInto(LibraryManager.library, TumbloqShareLibrary);
